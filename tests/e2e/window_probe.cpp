// Reads another program's windows the way any outside tool does: by caption,
// child windows, their texts and states, and message boxes. Run under Wine in
// the same prefix as the program it looks at. One line per window, fields
// separated by tabs, so that shell scripts can pick them apart with awk:
//
//   window  <caption> <client origin x> <y> <client width> <height> <pid> <frame x> <y> <w> <h>
//   child   <class> <text> <visible> <enabled> <BM_GETCHECK> <PBM_GETPOS> <x> <y> <w> <h> <id>
//   msgbox  <caption> <text> <has icon> <OK centre x> <OK centre y> <pid>
//   focus   <id of the child that has the keyboard focus, 0 for none>
//
// Child positions are in the main window's client coordinates; the OK centre of
// a message box is in screen coordinates, ready for a real click. The parts the
// window draws itself (no window of their own) follow its child windows as
// `child` lines of the same fields, as the window describes them when asked
// through the message of drawn_parts_message.h; a window that does not answer
// it has none.
//
//   window_probe [--caption TEXT] [--timeout MS] COMMAND [ARG]
//     dump        print the window, its children and every message box
//     wait-window until the window is shown, then print it
//     wait-gone   until no window has the caption
//     wait-text T until the window is shown and a shown child or drawn part of
//                 it has the text T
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
// Exit code 0 when the command's condition held within the timeout, 1 when it
// did not, 2 on bad usage.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drawn_parts_message.h"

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

// A message-only window that keeps what the main window sends it in the one
// WM_COPYDATA of its answer. That message arrives while SendMessageTimeout
// waits: a thread waiting for its own sent message still takes in the ones
// sent to it.
class DrawnPartsReceiver {
public:
    DrawnPartsReceiver() {
        static const ATOM windowClass = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &DrawnPartsReceiver::procedure;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "WindowProbe.DrawnParts";
            return RegisterClassA(&wc);
        }();
        if (windowClass)
            hwnd_ = CreateWindowExA(0, MAKEINTATOM(windowClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleA(nullptr), this);
    }
    ~DrawnPartsReceiver() {
        if (hwnd_) DestroyWindow(hwnd_);
    }
    DrawnPartsReceiver(const DrawnPartsReceiver&) = delete;
    DrawnPartsReceiver& operator=(const DrawnPartsReceiver&) = delete;

    HWND hwnd() const { return hwnd_; }
    const std::string& received() const { return received_; }

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* self = static_cast<DrawnPartsReceiver*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<DrawnPartsReceiver*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (message == WM_COPYDATA && self) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (data->dwData != setup::win::kDrawnPartsData) return FALSE;
            try {
                self->received_.assign(static_cast<const char*>(data->lpData), data->cbData);
            } catch (...) {  // nothing may unwind into the sender's SendMessage
                return FALSE;
            }
            return TRUE;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    std::string received_;
};

std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// One line a drawn part, the fields of a child line: class text visible
// enabled check position x y width height id.
constexpr std::size_t kPartFields = 11;

// The lines of the parts the window draws itself, as it describes them; none
// when it does not answer (an older build, another program of that caption).
// A line of any other shape is left out, so that no reader of the dump
// mistakes its fields.
std::vector<std::string> drawnPartsOf(HWND hwnd) {
    static const UINT describe = RegisterWindowMessageA(setup::win::kDrawnPartsMessageName);
    DrawnPartsReceiver receiver;
    DWORD_PTR described = 0;
    if (!describe || !receiver.hwnd() ||
        !SendMessageTimeoutA(hwnd, describe, reinterpret_cast<WPARAM>(receiver.hwnd()), 0, SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &described) ||
        described == 0)
        return {};
    std::vector<std::string> parts;
    std::istringstream in(receiver.received());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (tabFields(line).size() == kPartFields) parts.push_back(line);
    }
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
    for (HWND child : childrenOf(hwnd)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("child\t%s\t%s\t%d\t%d\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%d\n", className(child).c_str(),
                    oneLine(windowText(child)).c_str(), ownStyle(child, WS_VISIBLE) ? 1 : 0,
                    ownStyle(child, WS_DISABLED) ? 0 : 1, askWindow(child, BM_GETCHECK),
                    askWindow(child, PBM_GETPOS), rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, GetDlgCtrlID(child));
    }
    for (const std::string& part : drawnPartsOf(hwnd)) std::printf("child\t%s\n", part.c_str());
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

bool hasShownChildWithText(HWND hwnd, const std::string& text) {
    for (HWND child : childrenOf(hwnd))
        if (ownStyle(child, WS_VISIBLE) && windowText(child) == text) return true;
    for (const std::string& part : drawnPartsOf(hwnd)) {
        const std::vector<std::string> fields = tabFields(part);
        if (fields[2] == "1" && fields[1] == text) return true;
    }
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
    // A child's own visible bit says nothing of a hidden top-level window.
    if (command == "wait-text")
        return window && IsWindowVisible(window) && hasShownChildWithText(window, options.argument);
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
                              "windows", "kids"})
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

    if (options.command == "dump" || options.command == "windows" || options.command == "kids")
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
