#pragma once
#include <string>

namespace engine {

enum class SceneErrorKind {
    MissingFile,
    MalformedJson,
    BadStructure,  ///< unknown key, missing name and other shape mistakes
    UnknownClass,
    UnknownField,
    WrongType,
    BadReference,
    UnknownMethod,
    MissingTemplate,
    TemplateCycle,
    MissingAsset,
};
const char* SceneErrorKindName(SceneErrorKind k);

/// One problem found while loading content, located by file, object path and field.
struct SceneError {
    SceneErrorKind kind = SceneErrorKind::BadStructure;
    std::string file;        ///< e.g. "content/scenes/MainMenu.json"
    std::string objectPath;  ///< e.g. "/Canvas/Settings/SoundBtn"; empty for file-level errors
    std::string field;       ///< e.g. "Image.sprite" or "Button.onClick[0]"; may be empty
    std::string message;

    /// "file: path: field: message", leaving out empty parts.
    std::string ToString() const;
};

}  // namespace engine
