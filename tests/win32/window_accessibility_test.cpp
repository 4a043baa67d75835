// The window as a screen reader sees it, in the program's own process: the
// accessible object of its client area lists the parts a user sees with their
// roles, names, states and places, and the default action of Start installs.
// Only the parts that take the focus are child windows; the window draws the
// others itself.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "com_apartment.h"
#include "com_ptr.h"
#include "control_ids.h"
#include "display_scale.h"
#include "machine_setup_lock.h"
#include "main_window.h"
#include "test_folder.h"
#include "win32_platform.h"
#include "window_layout.h"

using setup_test::writeBytes;

namespace {

const char* const kProgramName = "Accessible Demo";
const char* const kInstallDir = "C:\\Program Files\\Accessible Demo\\";

VARIANT child(long id) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string narrow(BSTR text) {
    if (!text) return {};
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(length > 0 ? static_cast<std::size_t>(length - 1) : 0, '\0');
    if (length > 1) WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), length, nullptr, nullptr);
    SysFreeString(text);
    return out;
}

// The main window's child windows as (id, class), in id order.
std::vector<std::pair<int, std::string>> childWindowsOf(HWND parent) {
    std::vector<std::pair<int, std::string>> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM out) CALLBACK -> BOOL {
            char className[64] = {};
            GetClassNameA(child, className, sizeof className);
            reinterpret_cast<std::vector<std::pair<int, std::string>>*>(out)->emplace_back(GetDlgCtrlID(child),
                                                                                             className);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    std::sort(children.begin(), children.end());
    return children;
}

// The path box and the two options; everything else is drawn.
const std::vector<std::pair<int, std::string>> kChildWindows = {
    {setup::ids::kPathBox, "Edit"},
    {setup::ids::kInstallOption, "TdxfCheckBox"},
    {setup::ids::kUninstallOption, "TdxfCheckBox"},
};

void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A message box that the install shows would wait for a click that never
// comes: while one of these lives, a box of this thread is read and closed
// within a second of showing, so that the test fails with its text instead of
// hanging. The modal box's own loop runs the thread's timers.
class MessageBoxCloser {
public:
    MessageBoxCloser() : timer_(SetTimer(nullptr, 0, 1000, &MessageBoxCloser::onTimer)) { seen().clear(); }
    ~MessageBoxCloser() { KillTimer(nullptr, timer_); }
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    // The texts of the boxes closed so far, one line each.
    static std::string& seen() {
        static std::string texts;
        return texts;
    }

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(GetCurrentThreadId(), &MessageBoxCloser::closeIfBox, 0);
    }
    static BOOL CALLBACK closeIfBox(HWND window, LPARAM) {
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (std::string(className) != "#32770" || !IsWindowVisible(window)) return TRUE;
        std::string text;
        EnumChildWindows(window, &MessageBoxCloser::collectText, reinterpret_cast<LPARAM>(&text));
        seen() += text + "\n";
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    static BOOL CALLBACK collectText(HWND control, LPARAM out) {
        char text[1024] = {};
        GetWindowTextA(control, text, sizeof text);
        if (text[0] != '\0') *reinterpret_cast<std::string*>(out) += std::string(text) + " | ";
        return TRUE;
    }

    UINT_PTR timer_;
};

class WindowAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(apartment.initialised());
        startFolder = platform.currentDirectory();
        const std::string source = package / kProgramName + "\\";
        ASSERT_TRUE(platform.forceFolders(source));
        writeBytes(package / "Setup.exe", "another setup program");
        writeBytes(source + "readme.txt", "read me\r\n");
        writeBytes(package / "Setup.ini", std::string("Accessible Demo Setup\r\n") + kProgramName + "\r\n" +
                                              kInstallDir + "\r\n1\r\nreadme.txt\r\n");
        ASSERT_TRUE(platform.setCurrentDirectory(package.path()));
        ASSERT_TRUE(window.create({}));
        window.show();
        pumpMessages();
        ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(window.hwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                                            __uuidof(IAccessible), accessible.receive()));
        ASSERT_TRUE(accessible);
    }
    void TearDown() override {
        platform.setCurrentDirectory(startFolder);
        setup_test::removeAll(kInstallDir);
    }

    std::string name(long id) {
        BSTR text = nullptr;
        accessible->get_accName(child(id), &text);
        return narrow(text);
    }
    std::string value(long id) {
        BSTR text = nullptr;
        accessible->get_accValue(child(id), &text);
        return narrow(text);
    }
    long role(long id) {
        VARIANT v{};
        EXPECT_HRESULT_SUCCEEDED(accessible->get_accRole(child(id), &v));
        return v.vt == VT_I4 ? v.lVal : -1;
    }
    long state(long id) {
        VARIANT v{};
        EXPECT_HRESULT_SUCCEEDED(accessible->get_accState(child(id), &v));
        return v.vt == VT_I4 ? v.lVal : -1;
    }
    RECT location(long id) {
        long left = 0, top = 0, width = 0, height = 0;
        EXPECT_HRESULT_SUCCEEDED(accessible->accLocation(&left, &top, &width, &height, child(id)));
        return RECT{left, top, left + width, top + height};
    }
    // The layout row's rectangle at the window's scale, on the screen.
    RECT screenRectOf(int controlId) {
        const auto row = std::find_if(setup::win::kWindowLayout.begin(), setup::win::kWindowLayout.end(),
                                      [&](const setup::win::ControlPlace& place) { return place.id == controlId; });
        if (row == setup::win::kWindowLayout.end()) {
            ADD_FAILURE() << "no layout row for control " << controlId;
            return RECT{};
        }
        RECT place = setup::win::scaled(row->bounds, setup::win::windowDpi(window.hwnd()));
        MapWindowPoints(window.hwnd(), nullptr, reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

    setup::ComApartment apartment;
    setup::Win32Platform platform;
    setup_test::TestFolder package{"package"};
    std::string startFolder;
    setup::NoLog log;
    setup::MachineSetupLock lock;
    setup::RunSession session{platform, lock, log, setup::Attendance::Clicked};
    setup::MainWindow window{platform, session};
    setup::ComPtr<IAccessible> accessible;
};

TEST_F(WindowAccessibilityTest, ListsThePartsAUserSeesWithTheirRolesNamesStatesAndPlaces) {
    struct Expected {
        long role;
        const char* name;
        int placedLike;  // the layout row whose rectangle the part has
        bool shown;
    };
    // In reading order, child ids 1 to 9; the names come from the manifest
    // and the captions as the window shows them.
    const Expected parts[] = {
        {ROLE_SYSTEM_STATICTEXT, "Accessible Demo Setup", setup::ids::kBanner, true},
        {ROLE_SYSTEM_PUSHBUTTON, "Start", setup::ids::kStartPicture, true},
        {ROLE_SYSTEM_PUSHBUTTON, "Exit", setup::ids::kExitPicture, true},
        {ROLE_SYSTEM_PUSHBUTTON, "OK", setup::ids::kOkPicture, false},
        {ROLE_SYSTEM_STATICTEXT, "Path:", setup::ids::kPathCaption, true},
        {ROLE_SYSTEM_TEXT, "Path:", setup::ids::kPathBox, true},
        {ROLE_SYSTEM_PROGRESSBAR, "", setup::ids::kProgressBar, true},
        {ROLE_SYSTEM_CHECKBUTTON, "Install", setup::ids::kInstallOption, true},
        {ROLE_SYSTEM_CHECKBUTTON, "Uninstall", setup::ids::kUninstallOption, true},
    };
    long count = 0;
    ASSERT_HRESULT_SUCCEEDED(accessible->get_accChildCount(&count));
    ASSERT_EQ(9, count);
    for (long id = 1; id <= count; ++id) {
        const Expected& expected = parts[id - 1];
        SCOPED_TRACE("child " + std::to_string(id));
        EXPECT_EQ(expected.role, role(id));
        EXPECT_EQ(expected.name, name(id));
        EXPECT_EQ(expected.shown, (state(id) & STATE_SYSTEM_INVISIBLE) == 0);
        const RECT place = location(id);
        const RECT laidOut = screenRectOf(expected.placedLike);
        if (expected.placedLike == setup::ids::kPathCaption) {
            // Its row fixes only the bottom-left corner; the size fits the text.
            EXPECT_EQ(laidOut.left, place.left);
            EXPECT_EQ(laidOut.bottom, place.bottom);
            EXPECT_GT(place.bottom - place.top, 0);
        } else {
            EXPECT_TRUE(EqualRect(&place, &laidOut));
        }
        EXPECT_GT(place.right - place.left, 0);
    }
    // The options' checked states, the bar's value, the path box's text.
    EXPECT_NE(0, state(8) & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(0, state(9) & STATE_SYSTEM_CHECKED);
    EXPECT_EQ("0", value(7));
    EXPECT_EQ(kInstallDir, value(6));
    // Out of range is refused, not answered.
    VARIANT v{};
    EXPECT_EQ(E_INVALIDARG, accessible->get_accRole(child(10), &v));
    EXPECT_EQ(ROLE_SYSTEM_CLIENT, role(CHILDID_SELF));
}

TEST_F(WindowAccessibilityTest, TheDefaultActionOfStartInstalls) {
    BSTR action = nullptr;
    ASSERT_EQ(S_OK, accessible->get_accDefaultAction(child(2), &action));
    EXPECT_EQ("Press", narrow(action));
    // The OK button is not on the ready page: it does nothing there.
    EXPECT_NE(S_OK, accessible->accDoDefaultAction(child(4)));
    const MessageBoxCloser closer;
    ASSERT_EQ(S_OK, accessible->accDoDefaultAction(child(2)));
    // OK shows on the finished page.
    ASSERT_TRUE(setup_test::waitFor([&] {
        pumpMessages();
        return (state(4) & STATE_SYSTEM_INVISIBLE) == 0;
    }, std::chrono::seconds(60)));
    EXPECT_EQ(MessageBoxCloser::seen(), "") << "the install showed these message boxes";
    EXPECT_EQ("read me\r\n", setup_test::readBytes(std::string(kInstallDir) + "readme.txt"));
    EXPECT_EQ("Finished!", name(5));
    EXPECT_EQ("100", value(7));
    EXPECT_EQ(kChildWindows, childWindowsOf(window.hwnd())) << "the finished page made windows of its own";
}

// A part's command, as another program may post it or a screen reader's
// default action waits in the queue, acts only on the page that shows the
// part: the finish action is not on the ready page, Start is not on the
// finished one.
TEST_F(WindowAccessibilityTest, ACommandForAPartThePageDoesNotShowDoesNothing) {
    const auto command = [&](int part) {
        PostMessageA(window.hwnd(), WM_COMMAND, MAKEWPARAM(part, BN_CLICKED), 0);
        pumpMessages();
    };
    command(setup::ids::kOkCaption);
    ASSERT_TRUE(IsWindow(window.hwnd())) << "the finish action closed the window on the ready page";
    EXPECT_NE(S_OK, accessible->accDoDefaultAction(child(4)));

    const MessageBoxCloser closer;
    command(setup::ids::kStartCaption);
    ASSERT_TRUE(setup_test::waitFor([&] {
        pumpMessages();
        return (state(4) & STATE_SYSTEM_INVISIBLE) == 0;
    }, std::chrono::seconds(60)));
    const std::string installed = std::string(kInstallDir) + "readme.txt";
    ASSERT_TRUE(DeleteFileA(installed.c_str()));
    command(setup::ids::kStartCaption);
    command(setup::ids::kStartPicture);
    EXPECT_EQ(GetFileAttributesA(installed.c_str()), INVALID_FILE_ATTRIBUTES) << "Start installed again";
    EXPECT_EQ(MessageBoxCloser::seen(), "") << "the install showed these message boxes";
    EXPECT_TRUE(IsWindow(window.hwnd()));
}

TEST_F(WindowAccessibilityTest, OnlyThePathBoxAndTheOptionsAreChildWindows) {
    EXPECT_EQ(kChildWindows, childWindowsOf(window.hwnd()));
}

}  // namespace
