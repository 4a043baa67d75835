// Reads another program's windows the way any outside tool does: by caption,
// child windows, their texts and states, and message boxes. Run under Wine in
// the same prefix as the program it looks at. One line per window, fields
// separated by tabs, so that shell scripts can pick them apart with awk:
//
//   window  <caption> <client origin x> <y> <client width> <height> <pid> <frame x> <y> <w> <h>
//   child   <role> <name or value> <visible> <enabled> <checked> <position> <x> <y> <w> <h> <id>
//   msgbox  <caption> <text> <has icon> <OK centre x> <OK centre y> <pid>
//   focus   <id of the child that has the keyboard focus, 0 for none>
//
// Child positions are in the main window's client coordinates; the OK centre of
// a message box is in screen coordinates, ready for a real click. The parts are
// read as a screen reader reads them, through the window's accessible object
// (IAccessible: role, name or value, state, place), one `child` line each,
// <class> being the role; the pictures and captions of Start, Exit and OK are
// one push button there, so a caption's line takes the button's name and
// state and its own place from the window's layout table at the window's
// scale, as does the photograph's line. A window without such an object has
// no `child` lines.
//
//   window_probe [--caption TEXT] [--timeout MS] COMMAND [ARG]
//     dump        print the window, its children and every message box
//     wait-window until the window is shown, then print it
//     wait-gone   until no window has the caption
//     wait-text T until the window is shown and a shown part of it has the
//                 text T
//     wait-msgbox until a message box is shown, then print it
//     press-ok    press OK on the first message box
//     close       ask the window to close (WM_CLOSE)
//     windows     print every top-level window: "top <class> <caption> <visible> <pid>"
//                 (what a failed case shows of the desktop)
//     notify ID:CODE  send the window the WM_COMMAND its child ID sends with
//                 notification CODE (decimal), as that child would; when no
//                 child has that id (a drawn part), with no window handle,
//                 as a menu command comes; returns once the window has
//                 handled it
//     kids        print "kids <N>", the number of the window's real child
//                 windows, then "kid <class> <id> <visible>" for each
//     desktop     print "desktop <pid>", the process of Wine's desktop
//                 window, when this program could make a window on it
// Exit code 0 when the command's condition held within the timeout, 1 when it
// did not, 2 on bad usage.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "control_ids.h"
#include "window_layout.h"

namespace {

// A busy program answers once per pumped event; under emulation far later, so
// GUI_TIME_SCALE (the shell helpers' factor for every wait) stretches it too.
const UINT kAnswerTimeoutMs = [] {
    const char* scale = std::getenv("GUI_TIME_SCALE");
    const int factor = scale ? std::atoi(scale) : 1;
    return 3000u * static_cast<UINT>(factor > 0 ? factor : 1);
}();
constexpr char kDialogClass[] = "#32770";

// Text that fits on one tab-separated line.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\r') c = ' ';
        if (c == '\n') c = '|';
    }
    return text;
}

std::string className(HWND hwnd) {
    char name[256] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// For a window of another process GetWindowText reads the caption that the
// system keeps, without a message, so it answers at once even while the
// program is busy between two pumped events. An edit box keeps its contents
// itself: that one is asked with WM_GETTEXT, which is marshalled across
// processes and waits until the program pumps.
std::string windowText(HWND hwnd) {
    if (lstrcmpiA(className(hwnd).c_str(), "Edit") != 0) {
        char caption[1024] = {};
        GetWindowTextA(hwnd, caption, sizeof caption);
        return caption;
    }
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length))
        return {};
    std::vector<char> buffer(length + 2, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &copied))
        return {};
    return std::string(buffer.data(), copied);
}

long askWindow(HWND hwnd, UINT message) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(hwnd, message, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer)) return -1;
    return static_cast<long>(answer);
}

bool ownStyle(HWND hwnd, LONG flag) { return (GetWindowLongA(hwnd, GWL_STYLE) & flag) != 0; }

DWORD processOf(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) CALLBACK -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

// A part as the accessible object tells it, in the fields of a `child` line.
struct Part {
    std::string role;
    std::string text;
    bool visible = false;
    bool enabled = false;
    int check = 0;
    int position = 0;
    RECT place{};  // client coordinates
    int id = 0;
};

std::string narrow(BSTR text) {
    if (!text) return {};
    const int length = static_cast<int>(SysStringLen(text));
    std::string out(static_cast<std::size_t>(length) * 2 + 1, '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), static_cast<int>(out.size()), nullptr,
                                            nullptr);
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    SysFreeString(text);
    return out;
}

// Each role's parts in the order the window lists them, with their ids
// (control_ids.h) and the short name the `child` line gives the role.
struct RoleParts {
    long role;
    const char* name;
    std::vector<int> ids;
};
const RoleParts kRoles[] = {
    {ROLE_SYSTEM_PUSHBUTTON, "pushbutton", {setup::ids::kStartPicture, setup::ids::kExitPicture, setup::ids::kOkPicture}},
    {ROLE_SYSTEM_STATICTEXT, "statictext", {setup::ids::kBanner, setup::ids::kPathCaption}},
    {ROLE_SYSTEM_TEXT, "text", {setup::ids::kPathBox}},
    {ROLE_SYSTEM_PROGRESSBAR, "progressbar", {setup::ids::kProgressBar}},
    {ROLE_SYSTEM_CHECKBUTTON, "checkbutton", {setup::ids::kInstallOption, setup::ids::kUninstallOption}},
};

// The caption laid on each push button's picture.
int captionOf(int picture) {
    switch (picture) {
        case setup::ids::kStartPicture:
            return setup::ids::kStartCaption;
        case setup::ids::kExitPicture:
            return setup::ids::kExitCaption;
        default:
            return setup::ids::kOkCaption;
    }
}

// A layout row's rectangle at the window's scale, found from its client
// width against the design width (each edge scaled as the window scales it).
RECT layoutPlace(HWND hwnd, int id) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int dpi = MulDiv(client.right, 96, setup::win::designClientSize().cx);
    const RECT& r = setup::win::layoutRow(id).bounds;
    return RECT{MulDiv(r.left, dpi, 96), MulDiv(r.top, dpi, 96), MulDiv(r.right, dpi, 96), MulDiv(r.bottom, dpi, 96)};
}

// What the accessible object answered for one child.
struct ChildAnswers {
    HRESULT role = E_FAIL, state = E_FAIL, place = E_FAIL;
    VARIANT roleValue{}, stateValue{};
    BSTR name = nullptr, value = nullptr;
    long x = 0, y = 0, width = 0, height = 0;
};

// One question (0 role, 1 state, 2 place, 3 name, 4 value) about one child.
struct Question {
    IAccessible* object;
    long child;
    int what;
    ChildAnswers* answers;
};

DWORD WINAPI ask(void* parameter) {
    const Question& q = *static_cast<Question*>(parameter);
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = q.child;
    ChildAnswers& a = *q.answers;
    switch (q.what) {
        case 0:
            a.role = q.object->get_accRole(child, &a.roleValue);
            break;
        case 1:
            a.state = q.object->get_accState(child, &a.stateValue);
            break;
        case 2:
            a.place = q.object->accLocation(&a.x, &a.y, &a.width, &a.height, child);
            break;
        case 3:
            q.object->get_accName(child, &a.name);
            break;
        default:
            q.object->get_accValue(child, &a.value);
            break;
    }
    return 0;
}

// Every question at once, each on a thread of its own: a busy window (a
// procedure between two steps) answers the calls that wait when it next
// reads its messages, so the questions asked together are answered together.
std::vector<ChildAnswers> askEveryChild(IAccessible* object, long count) {
    constexpr int kQuestions = 5;
    count = std::min<long>(count, MAXIMUM_WAIT_OBJECTS / kQuestions);
    std::vector<ChildAnswers> answers(static_cast<std::size_t>(count));
    std::vector<Question> questions;
    for (long child = 1; child <= count; ++child)
        for (int what = 0; what < kQuestions; ++what)
            questions.push_back({object, child, what, &answers[static_cast<std::size_t>(child - 1)]});
    std::vector<HANDLE> threads;
    for (Question& question : questions)
        if (HANDLE thread = CreateThread(nullptr, 0, &ask, &question, 0, nullptr)) threads.push_back(thread);
    WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE thread : threads) CloseHandle(thread);
    return answers;
}

// Every part of the window, read through its accessible object; none when
// it has no object of its own or answers in no known shape.
std::vector<Part> partsOf(HWND hwnd) {
    IAccessible* object = nullptr;
    // __uuidof: the import library's IID_IAccessible would be read through a thunk.
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return {};
    long count = 0;
    if (FAILED(object->get_accChildCount(&count))) count = 0;
    const std::vector<ChildAnswers> answers = askEveryChild(object, count);
    object->Release();
    std::vector<Part> parts;
    std::size_t taken[std::size(kRoles)] = {};
    for (const ChildAnswers& a : answers) {
        const std::string name = narrow(a.name);
        const std::string value = narrow(a.value);
        if (FAILED(a.role) || a.roleValue.vt != VT_I4 || FAILED(a.state) || a.stateValue.vt != VT_I4 || FAILED(a.place))
            continue;
        const long role = a.roleValue.lVal;
        const long state = a.stateValue.lVal;
        Part part;
        for (std::size_t r = 0; r < std::size(kRoles); ++r)
            if (kRoles[r].role == role && taken[r] < kRoles[r].ids.size()) {
                part.role = kRoles[r].name;
                part.id = kRoles[r].ids[taken[r]++];
            }
        if (!part.id) continue;
        part.text = role == ROLE_SYSTEM_TEXT ? value : name;
        if (role == ROLE_SYSTEM_PROGRESSBAR) part.position = std::atoi(value.c_str());
        part.visible = (state & STATE_SYSTEM_INVISIBLE) == 0;
        part.enabled = (state & STATE_SYSTEM_UNAVAILABLE) == 0;
        part.check = (state & STATE_SYSTEM_CHECKED) ? 1 : 0;
        part.place = RECT{a.x, a.y, a.x + a.width, a.y + a.height};
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&part.place), 2);
        if (role == ROLE_SYSTEM_PUSHBUTTON) {
            Part caption = part;
            caption.role = "statictext";
            caption.id = captionOf(part.id);
            caption.place = layoutPlace(hwnd, caption.id);
            parts.push_back(caption);
            part.text.clear();  // the picture itself shows no text
        }
        parts.push_back(part);
    }
    if (parts.empty()) return parts;
    Part photograph;
    photograph.role = "graphic";
    photograph.visible = photograph.enabled = true;
    photograph.id = setup::ids::kBackground;
    photograph.place = layoutPlace(hwnd, photograph.id);
    parts.insert(parts.begin(), photograph);
    return parts;
}

std::vector<HWND> shownMessageBoxes() {
    std::vector<HWND> boxes;
    EnumWindows(
        [](HWND top, LPARAM list) CALLBACK -> BOOL {
            if (IsWindowVisible(top) && className(top) == kDialogClass)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(top);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

HWND okButtonOf(HWND box) {
    HWND ok = GetDlgItem(box, IDOK);
    if (ok) return ok;
    for (HWND child : childrenOf(box))
        if (className(child) == "Button" && windowText(child) == "OK") return child;
    return nullptr;
}

void printWindow(HWND hwnd, const std::string& caption) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    std::printf("window\t%s\t%ld\t%ld\t%ld\t%ld\t%lu\t%ld\t%ld\t%ld\t%ld\n", oneLine(caption).c_str(), origin.x,
                origin.y, client.right, client.bottom, processOf(hwnd), frame.left, frame.top,
                frame.right - frame.left, frame.bottom - frame.top);
}

void printChildren(HWND hwnd) {
    for (const Part& part : partsOf(hwnd)) {
        const RECT& r = part.place;
        std::printf("child\t%s\t%s\t%d\t%d\t%d\t%d\t%ld\t%ld\t%ld\t%ld\t%d\n", part.role.c_str(),
                    oneLine(part.text).c_str(), part.visible ? 1 : 0, part.enabled ? 1 : 0, part.check, part.position,
                    r.left, r.top, r.right - r.left, r.bottom - r.top, part.id);
    }
}

void printKids(HWND hwnd) {
    const std::vector<HWND> children = childrenOf(hwnd);
    std::printf("kids\t%lu\n", static_cast<unsigned long>(children.size()));
    for (HWND child : children)
        std::printf("kid\t%s\t%d\t%d\n", oneLine(className(child)).c_str(), GetDlgCtrlID(child),
                    ownStyle(child, WS_VISIBLE) ? 1 : 0);
}

// The focus of the window's thread, read without a message (GetFocus only
// sees the caller's own thread).
void printFocus(HWND hwnd) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    int id = 0;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info) && info.hwndFocus &&
        IsChild(hwnd, info.hwndFocus))
        id = GetDlgCtrlID(info.hwndFocus);
    std::printf("focus\t%d\n", id);
}

// A message box keeps its text in a static control and its icon in another
// one with the SS_ICON style, which is shown only when the box has an icon.
void printMessageBox(HWND box) {
    std::string text;
    bool hasIcon = false;
    for (HWND child : childrenOf(box)) {
        if (className(child) != "Static" || !ownStyle(child, WS_VISIBLE)) continue;
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            hasIcon = hasIcon || askWindow(child, STM_GETICON) > 0;
        } else {
            std::string part = windowText(child);
            if (!part.empty()) text += text.empty() ? part : "|" + part;
        }
    }
    POINT okCentre{-1, -1};
    if (HWND ok = okButtonOf(box)) {
        RECT rect{};
        GetWindowRect(ok, &rect);
        okCentre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    std::printf("msgbox\t%s\t%s\t%d\t%ld\t%ld\t%lu\n", oneLine(windowText(box)).c_str(), oneLine(text).c_str(),
                hasIcon ? 1 : 0, okCentre.x, okCentre.y, processOf(box));
}

HWND findWindow(const std::string& caption) { return FindWindowA(nullptr, caption.c_str()); }

// A part the accessible object names, or a shown child window: another
// program's window (the started application) has only the latter.
bool hasShownPartWithText(HWND hwnd, const std::string& text) {
    for (HWND child : childrenOf(hwnd))
        if (ownStyle(child, WS_VISIBLE) && windowText(child) == text) return true;
    for (const Part& part : partsOf(hwnd))
        if (part.visible && part.text == text) return true;
    return false;
}

struct Options {
    std::string caption = "Installer - Uninstaller";
    int timeoutMs = 0;
    std::string command;
    std::string argument;
};

// One try of a command; true when its condition holds (and it has printed).
bool attempt(const Options& options) {
    HWND window = findWindow(options.caption);
    const std::string& command = options.command;
    if (command == "dump") {
        if (window) {
            printWindow(window, options.caption);
            printChildren(window);
            printFocus(window);
        }
        for (HWND box : shownMessageBoxes()) printMessageBox(box);
        return window != nullptr;
    }
    if (command == "kids") {
        if (window) printKids(window);
        return window != nullptr;
    }
    if (command == "wait-window") {
        if (!window || !IsWindowVisible(window)) return false;
        printWindow(window, options.caption);
        return true;
    }
    if (command == "wait-gone") return window == nullptr;
    if (command == "windows") {
        EnumWindows(
            [](HWND top, LPARAM) CALLBACK -> BOOL {
                DWORD pid = 0;
                GetWindowThreadProcessId(top, &pid);
                std::printf("top\t%s\t%s\t%d\t%lu\n", oneLine(className(top)).c_str(),
                            oneLine(windowText(top)).c_str(), IsWindowVisible(top) ? 1 : 0,
                            static_cast<unsigned long>(pid));
                return TRUE;
            },
            0);
        return true;
    }
    // A part's own visible bit says nothing of a hidden top-level window.
    if (command == "wait-text")
        return window && IsWindowVisible(window) && hasShownPartWithText(window, options.argument);
    if (command == "wait-msgbox" || command == "press-ok") {
        std::vector<HWND> boxes = shownMessageBoxes();
        if (boxes.empty()) return false;
        printMessageBox(boxes.front());
        if (command == "wait-msgbox") return true;
        HWND ok = okButtonOf(boxes.front());
        return ok && PostMessageA(boxes.front(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(ok));
    }
    if (command == "close") return window && PostMessageA(window, WM_CLOSE, 0, 0);
    if (command == "desktop") {
        // A program whose desktop did not answer in time can make no window.
        HWND own = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        if (!own) return false;
        DestroyWindow(own);
        DWORD pid = 0;
        GetWindowThreadProcessId(GetDesktopWindow(), &pid);
        std::printf("desktop\t%lu\n", static_cast<unsigned long>(pid));
        return pid != 0 && pid != GetCurrentProcessId();
    }
    if (command == "notify") {
        const std::size_t colon = options.argument.find(':');
        if (!window || colon == std::string::npos) return false;
        const int id = std::atoi(options.argument.substr(0, colon).c_str());
        const int code = std::atoi(options.argument.substr(colon + 1).c_str());
        // A drawn part has no window: lParam 0, as a menu command comes.
        HWND child = GetDlgItem(window, id);
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutA(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(child),
                                   SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &ignored) != 0;
    }
    return false;
}

bool knownCommand(const std::string& command) {
    for (const char* known : {"dump", "wait-window", "wait-gone", "wait-text", "wait-msgbox", "press-ok", "close", "notify",
                              "windows", "kids", "desktop"})
        if (command == known) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
        std::string flag = argv[i];
        if (flag == "--caption") options.caption = argv[i + 1];
        else if (flag == "--timeout") options.timeoutMs = std::atoi(argv[i + 1]);
        else break;
    }
    if (i >= argc || !knownCommand(argv[i])) {
        std::fprintf(stderr, "usage: window_probe [--caption TEXT] [--timeout MS] COMMAND [ARG]\n");
        return 2;
    }
    options.command = argv[i];
    if (i + 1 < argc) options.argument = argv[i + 1];
    if ((options.command == "wait-text" || options.command == "notify") && options.argument.empty()) return 2;
    // Only these read the accessible object, which comes through COM; in the
    // multithreaded apartment every thread of the probe may ask it.
    if (options.command == "dump" || options.command == "wait-text") CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    if (options.command == "dump" || options.command == "windows" || options.command == "kids" ||
        options.command == "desktop")
        return attempt(options) ? 0 : 1;  // a snapshot, never repeated

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
    for (;;) {
        if (attempt(options)) {
            std::fflush(stdout);
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fflush(stdout);
    return 1;
}
