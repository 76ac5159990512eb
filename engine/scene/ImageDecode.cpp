// stb_image, compiled here only, with its functions kept static so no other user of the header clashes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/scene/Assets.h"

namespace engine {

// Asks stb_image for four channels whatever the file holds, so an RGB image comes back as RGBA too
// and the `channels` result is not needed. On failure only `error` is written; the size and pixels
// keep their old values.
bool DecodeImageFile(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba,
                     std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("cannot decode '") + file.string() + "': " + stbi_failure_reason();
        return false;
    }
    width = w;
    height = h;
    // Copies the pixels so that stb's own buffer can be freed. The factors are widened to size_t
    // first, because the product can exceed an int.
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
