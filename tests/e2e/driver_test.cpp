// The driver through the built binary: each verb and each guarded mistake with one line that passes
// and one that fails, on the real content and on small fixture scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/GameRun.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TestDir;
using namespace std::string_literals;

// Runs short driver scripts through the built game and compares exit status and printed text with
// what each row expects. DriverLine writes a row's script into a temporary folder, starts the game
// on it with the content and scene that Args picks, and checks the result. The four suites share
// that one test body and differ only in their rows, so a new check is normally just a new row.
// Each run names a settings file in its own folder, so no row depends on what another stored. The
// two plain tests at the end need script paths that are not ordinary files, which DriverLine
// cannot offer because it writes the script itself.
enum class Where { Game, Cover, Controls, Yard };

struct Case {
    // Becomes the last part of the test's name through CaseName, so it must be unique within its
    // suite and hold only letters, digits and underscores, as gtest requires.
    const char* name;
    // Picks the content folder and the start scene; the script's object paths and labels only make
    // sense in that scene.
    Where where;
    // Written to the file byte for byte. It is a std::string and not a C string so that a script
    // can hold NUL bytes: the NulByte and Utf16 rows use the s suffix, because a conversion from a
    // plain literal would stop at the first \0.
    std::string script;
    // Every row that expects 1 also gives an output text, so a run that fails for some unrelated
    // reason does not count as the expected failure.
    int status;               ///< 0 passed, 1 failed
    // When left empty, only the status is checked in effect, because an empty string is found at
    // position 0 of whatever was printed.
    std::string output = {};  ///< text the output must hold
    // For rows where the right message alone is not enough. MissingValue wants the usage line and
    // no "unknown command" beside it; LongLine feeds a line with 70000 x's and rejects 1000 of
    // them in a row, so the report has to shorten the line.
    std::string absent = {};  ///< text the output must not hold
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Case. Without
// it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// To the main menu of the real game, as a returning player.
const std::string kMenu = "set pref int npa 0\nwait 4.1\nexpect scene MainMenu\n";

// Each non-empty result ends in a space because the caller appends "--prefs" straight to it. Game
// gives an empty string, so neither --content nor --scene is passed and the binary uses its
// defaults.
std::string Args(Where where) {
    const std::string fixtures = (fs::path(CSIM_TEST_DIR) / "e2e" / "fixtures").string();
    switch (where) {
        case Where::Game:
            return "";
        case Where::Cover:
            return "--content " + fixtures + " --scene Cover ";
        case Where::Controls:
            return "--content " + fixtures + " --scene Controls ";
        case Where::Yard:
            return "--content " + fixtures + " --scene Yard ";
    }
    // Not reached for the four values above. The switch has no default case, so a compiler that
    // checks enum switches can point out a new Where that was not handled.
    return "";
}

// Has no state of its own; everything a row needs is local to the test body. A suite's prefix and
// the row's name complete the test name, as in HitTest/DriverLine.RunsThroughTheBinary/ClickShown.
class DriverLine : public ::testing::TestWithParam<Case> {};

// Uses EXPECT throughout, so one run reports a wrong status and a wrong text together. Each
// message carries the game's whole output, because that is where the driver gives its reason.
TEST_P(DriverLine, RunsThroughTheBinary) {
    const Case& c = GetParam();
    TestDir dir;
    // The LongLine row searches the output for "case.script:2:", so renaming this file breaks that
    // row.
    const fs::path script = dir.path() / "case.script";
    // Binary mode keeps line ends and odd bytes exactly as the row gives them, which the CR, CRLF,
    // byte order mark and NUL rows rely on. The stream is a temporary, destroyed at the end of
    // this statement, so the script is flushed and closed before the game opens it.
    std::ofstream(script, std::ios::binary) << c.script;
    e2e::RunResult r = e2e::RunGame(Args(c.where) + "--prefs " + (dir.path() / "p.sqlite").string() +
                                    " --script " + script.string());
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    // Searching for an empty string gives 0 and not npos, so without this guard each row that
    // leaves absent out would fail.
    if (!c.absent.empty()) {
        EXPECT_EQ(r.output.find(c.absent), std::string::npos) << r.output;
    }
}

// Replaces gtest's running numbers with the row's name, so a single row can be run with a filter
// such as --gtest_filter=*ClickCovered and keeps its name when rows are added before it.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// A player's pointer cannot reach what a panel covers or a scroll view hides; neither can the driver.
INSTANTIATE_TEST_SUITE_P(
    HitTest, DriverLine,
    ::testing::Values(
        Case{"ClickShown", Where::Cover, "click \"Behind\"\nexpect text /Canvas/Label \"behind\"\n", 0},
        Case{"ClickCovered", Where::Cover, "click \"Open\"\nclick \"Behind\"\n", 1,
             "'/Canvas/Behind' is covered by '/Canvas/Panel'"},
        Case{"ClickAfterThePanelCloses", Where::Cover,
             "click \"Open\"\nclick \"Close\"\nclick /Canvas/Behind\nexpect text /Canvas/Label \"behind\"\n",
             0},
        Case{"PressCovered", Where::Cover, "click \"Open\"\npress /Canvas/Behind\n", 1,
             "'/Canvas/Behind' is covered by '/Canvas/Panel'"},
        Case{"SlideShown", Where::Cover,
             "slide /Canvas/Volume 0.8\nrelease /Canvas/Volume\nexpect value /Canvas/Volume 0.8\n", 0},
        Case{"SlideCovered", Where::Cover, "click \"Open\"\nslide /Canvas/Volume 0.8\n", 1,
             "'/Canvas/Volume' is covered by '/Canvas/Panel'"},
        Case{"ScrolledIntoView", Where::Cover, "click \"Near\"\nexpect text /Canvas/Label \"near\"\n", 0},
        Case{"ScrolledOutOfView", Where::Cover, "click \"Far\"\n", 1,
             "'/Canvas/View/Content/Far' is scrolled out of view of '/Canvas/View'"},
        Case{"QuitDialogCoversTheMenu", Where::Game, kMenu + "click \"Quit\"\nclick \"Settings\"\n", 1,
             "'/Canvas/Mainmenu/Settings' is covered by '/Canvas/QuitPanel'"},
        Case{"QuitDialogClosed", Where::Game,
             kMenu + "click \"Quit\"\nclick \"No\"\nclick \"Settings\"\nexpect active /Canvas/Settingspanel "
                     "true\n",
             0}),
    CaseName);

// Mistakes that used to pass without a word.
INSTANTIATE_TEST_SUITE_P(
    SilentPasses, DriverLine,
    ::testing::Values(Case{"EmptyScript", Where::Cover, "", 1, "the script has no commands"},
                      Case{"OnlyComments", Where::Cover, "# nothing to do\n\n", 1,
                           "the script has no commands"},
                      Case{"KnownKeys", Where::Controls,
                           "key space down\nkey Space up\nkey JoystickA down\nkey F5 up\n", 0},
                      Case{"UnknownKey", Where::Controls, "key Spcae down\n", 1, "unknown key name 'Spcae'"},
                      Case{"ControllerAxes", Where::Controls,
                           "axis LeftX -0.5\naxis RightY 1\naxis TriggerLeft 0.3\naxis TriggerRight 0\n", 0},
                      // An on-screen joystick's axis is moved by the pointer, not by a device.
                      Case{"AxisNoDeviceHas", Where::Controls, "axis VerticalFork 1\n", 1,
                           "unknown axis name 'VerticalFork'"},
                      Case{"KnownEscapes", Where::Cover,
                           "call /Canvas/Label Text.SetText \"say \\\"hi\\\"\\tnow\\\\\"\n"
                           "expect text /Canvas/Label \"say \\\"hi\\\"\\tnow\\\\\"\n",
                           0},
                      Case{"UnknownEscape", Where::Cover, "expect text /Canvas/Label \"id\\le\"\n", 1,
                           "unknown escape \\l"},
                      Case{"ChecksAfterQuitting", Where::Game,
                           kMenu + "click \"Quit\"\nclick \"Yes\"\nexpect quit\nexpect scene MainMenu\n", 0},
                      Case{"ActingAfterQuitting", Where::Game,
                           kMenu + "click \"Quit\"\nclick \"Yes\"\nclick \"Settings\"\n", 1,
                           "the game has quit (during 'click \"Yes\"')"}),
    CaseName);

// Errors that named the wrong thing or could not be read.
INSTANTIATE_TEST_SUITE_P(
    ClearErrors, DriverLine,
    ::testing::Values(
        Case{"FullArguments", Where::Cover,
             "expect pref absent npa\nclick \"Behind\"\ndump tree /Canvas/Label\n", 0},
        Case{"MissingValue", Where::Cover, "expect pref int npa\n", 1, "usage: expect pref int KEY VALUE",
             "unknown command"},
        Case{"MissingTarget", Where::Cover, "click\n", 1, "usage: click PATH | click \"LABEL\"",
             "unknown command"},
        Case{"MissingWhat", Where::Cover, "dump\n", 1, "usage: dump prefs", "unknown command"},
        Case{"ExpectActiveSaysWhatItFound", Where::Cover, "expect active /Canvas/Label false\n", 1,
             "found true (it and every parent are active)"},
        Case{"CrAndCrlfEndLines", Where::Cover, "frames 1\rexpect pref absent npa\r\nframes 1\n", 0,
             "passed (3 lines)"},
        Case{"LongLine", Where::Cover, "frames 1\n# " + std::string(70000, 'x') + "\n", 1,
             "case.script:2: # xxx", std::string(1000, 'x')},
        Case{"ByteOrderMark", Where::Cover,
             "\xEF\xBB\xBF"
             "frames 1\n",
             0},
        Case{"NulByte", Where::Cover, "frames 1\nfr\0ames 1\n"s, 1, ":2: fr\\x00ames 1"},
        Case{"Utf16", Where::Cover,
             "\xFF\xFE"
             "f\0r\0"s,
             1, "saved as UTF-16"},
        Case{"Utf8Text", Where::Cover, "# Grüße\nexpect shown \"Grüße\"\n", 1,
             "no shown text reads \"Grüße\""},
        Case{"BinaryJunk", Where::Cover, "\x01\xfe\xff junk\n", 1, ":1: \\x01\\xfe\\xff junk", "\xfe"},
        Case{"ShortWaits", Where::Cover, "wait 0.5\nframes 10\n", 0},
        Case{"EndlessWait", Where::Cover, "wait 1e12\n", 1, "at most 3600 seconds"},
        Case{"EndlessFrames", Where::Cover, "frames 2147483647\n", 1, "at most 216000 frames"},
        Case{"FramesPastWholeNumbers", Where::Cover, "frames 99999999999999\n", 1, "at most 216000 frames"},
        Case{"FramesNotACount", Where::Cover, "frames -3\n", 1, "frames: '-3' is not a frame count"}),
    CaseName);

// Verbs that reach scripts, fields, physics and the raw pointer.
INSTANTIATE_TEST_SUITE_P(
    Verbs, DriverLine,
    ::testing::Values(
        Case{"CallOnPath", Where::Cover,
             "call /Canvas/Label Text.SetText \"hi\"\nexpect text /Canvas/Label \"hi\"\n", 0},
        // The slider's setter clamps to its range: the driver writes through it as scenes do.
        Case{"SetFieldGoesThroughTheSetter", Where::Cover,
             "set field /Canvas/Volume Slider.value 7\nexpect value /Canvas/Volume 1\n", 0},
        Case{"CallTheOnlyInstance", Where::Cover,
             "call Slider.SetValue 0.25\nexpect value /Canvas/Volume 0.25\n", 0},
        Case{"CallAGameScript", Where::Game,
             kMenu + "call MenuScript.ShowQuitPAnel\nexpect active /Canvas/QuitPanel true\n", 0},
        Case{"CallOnAnObject", Where::Cover,
             "call /Canvas/Panel GameObject.SetActive true\nexpect active /Canvas/Panel true\n", 0},
        Case{"CallAmbiguous", Where::Cover, "call Text.SetText \"hi\"\n", 1,
             "objects have a Text (/Canvas/Label, /Canvas/Behind/Caption"},
        Case{"CallMissing", Where::Cover, "call MenuScript.ShowQuitPAnel\n", 1,
             "no MenuScript in the loaded scenes"},
        Case{"CallUnknownClass", Where::Cover, "call slider.SetValue 1\n", 1,
             "unknown class 'slider' (did you mean Slider?)"},
        Case{"CallOnAPathWithout", Where::Cover, "call /Canvas/Label Slider.SetValue 1\n", 1,
             "/Canvas/Label has no Slider (it has: Transform, RectTransform, Text)"},
        Case{"CallUnknownMethod", Where::Cover, "call Slider.Nope\n", 1,
             "Slider has no callable method 'Nope'"},
        Case{"CallBadArgument", Where::Cover, "call Slider.SetValue loud\n", 1, "'loud' is not a number"},
        Case{"FieldInt", Where::Cover, "expect field /Canvas/Label Text.fontSize 30\n", 0},
        Case{"FieldIntDiffers", Where::Cover, "expect field /Canvas/Label Text.fontSize 31\n", 1,
             "Text.fontSize: expected int 31, found 30"},
        Case{
            "FieldFloat", Where::Cover,
            "set field Slider.value 0.75\nexpect field Slider.value 0.75\nexpect value /Canvas/Volume 0.75\n",
            0},
        Case{"FieldBool", Where::Controls,
             "set field /Canvas/Locked Button.interactable true\nclick \"Locked\"\n", 0},
        Case{"FieldBoolDiffers", Where::Controls, "expect field /Canvas/Locked Button.interactable true\n", 1,
             "expected bool true, found false"},
        Case{"FieldText", Where::Cover,
             "set field /Canvas/Label Text.text \"set\"\nexpect text /Canvas/Label \"set\"\n"
             "expect field /Canvas/Label Text.text \"set\"\n",
             0},
        Case{"FieldBadValue", Where::Cover, "set field /Canvas/Label Text.fontSize big\n", 1,
             "'big' is not a whole number"},
        Case{"FieldMissingValue", Where::Cover, "expect field /Canvas/Label Text.fontSize\n", 1,
             "usage: expect field [PATH] TYPE.FIELD VALUE"},
        Case{"FieldUnknown", Where::Cover, "expect field /Canvas/Label Text.colour 1\n", 1,
             "Text has no field 'colour' (known: "},
        Case{"FieldNotPlain", Where::Cover, "expect field /Canvas/Label Text.color x\n", 1,
             "not an int, float, bool or text field"},
        Case{"TimeScale", Where::Cover, "expect timescale 1\n", 0},
        Case{"TimeScaleDiffers", Where::Cover, "expect timescale 0.5\n", 1,
             "expected time scale 0.5, found 1"},
        Case{"DumpColliders", Where::Yard, "frames 1\ndump colliders /Truck\n", 0, "BoxCollider solid, tag "},
        Case{"DumpCollidersOfNothing", Where::Yard, "dump colliders /Nope\n", 1, "no object at /Nope"},
        Case{"PointerClicks", Where::Controls,
             "pointer down 640 260\npointer up 640 260\nframes 1\nexpect text /Canvas/Label \"clicked\"\n",
             0},
        Case{"PointerBlockedByThePanel", Where::Cover,
             "click \"Open\"\npointer down 640 210\npointer up 640 210\nframes 1\n"
             "expect text /Canvas/Label \"behind\"\n",
             1, "expected text \"behind\", found \"idle\""},
        Case{"PointerMissingY", Where::Cover, "pointer down 640\n", 1,
             "usage: pointer down|move|up X Y [POINTER]"},
        Case{
            "Type", Where::Cover,
            "click /Canvas/Name\ntype \"Bob\"\nframes 1\nexpect field /Canvas/Name InputField.text \"Bob\"\n",
            0},
        Case{"TypeNothing", Where::Cover, "type\n", 1, "usage: type \"TEXT\""},
        Case{"ExpectQuitWhileRunning", Where::Cover, "expect quit\n", 1, "it is still running"}),
    CaseName);

// /dev/zero never reaches an end, and the file system reports its size as 0, so a limit checked
// only against the reported size would let it through. The game has to stop by itself while
// reading for this test to finish.
TEST(DriverScript, AnEndlessFileIsRefusedAtItsSizeLimit) {
    TestDir dir;
    // The settings file is named even though the script is refused, so the run does not fall back
    // on a settings file outside the test folder.
    e2e::RunResult r = e2e::RunGame("--prefs " + (dir.path() / "p.sqlite").string() + " --script /dev/zero");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("/dev/zero: the script is larger than 16 MB"), std::string::npos) << r.output;
}

// On Linux a folder can be opened for reading but gives no bytes, so without a check of its own it
// could be mistaken for an empty script and reported as having no commands.
TEST(DriverScript, AFolderIsNotAScript) {
    TestDir dir;
    // The test's own folder serves as the script path. It is known to exist, so the refusal cannot
    // come from a missing path.
    e2e::RunResult r =
        e2e::RunGame("--prefs " + (dir.path() / "p.sqlite").string() + " --script " + dir.path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("is a folder, not a script file"), std::string::npos) << r.output;
}

}  // namespace
