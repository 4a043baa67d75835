/*
 * Answers accessibility queries about a window through a COM object that keeps no copy of the
 * data: it asks the window's AccessibleParts at each query. A shared check first validates the
 * child id, then either the window itself (CHILDID_SELF) or a part numbered from 1 supplies the
 * answer. The owner of the parts must disconnect the object before they go, because COM clients
 * can keep it alive by their own references. The functions at the end make the object, disconnect
 * it and hand it out in reply to WM_GETOBJECT.
 */
#include "window_accessible.h"

#include <string>

#include "window_base.h"
#include "shell_libraries.h"
#include "system_library.h"
#include "wide_text.h"

namespace setup::win {
namespace {

// VARIANT's own helpers live in oleaut32.dll, which the program does not import.
void clearVariant(VARIANT* value) { value->vt = VT_EMPTY; }

// The BSTR passes to the COM client, which frees it. A null result means the allocation failed,
// and the callers report that as E_OUTOFMEMORY.
BSTR toBstr(const std::string& text) {
    const WideText wide = ansiToWide(text);
    return shell::allocateString(wide.c_str(), static_cast<UINT>(wide.size()));
}

// Lives by its reference count and only borrows the parts. A method that uses parts_ must first
// test it for null, directly or through childId, since disconnect can come between any two calls.
class WindowAccessible final : public IAccessible {
public:
    explicit WindowAccessible(AccessibleParts& parts) : parts_(&parts) {}
    void disconnect() { parts_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all
        // three ids, and a client comparing IUnknown pointers sees one identity.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference of its own, which the client gives back
            // with Release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because references_ no longer exists once the object
        // has deleted itself.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: no type information; screen readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        return parts_ ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (!parts_) return RPC_E_DISCONNECTED;
        *count = parts_->partCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        long id = 0;
        // Asking for the object itself is refused here with E_INVALIDARG. A valid part id gives
        // S_FALSE and a null object, which tells the client to go on using this object together
        // with that id.
        if (const HRESULT checked = childId(child, id, false); FAILED(checked)) return checked;
        return S_FALSE;  // every child is a simple element
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // The second function reads parts_ without a test of its own: text() calls it only after
        // childId has found the object still connected.
        return text(child, name, [](const AccessiblePart& part) { return part.name; },
                    [this] { return win::windowText(parts_->window()); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return text(child, value, [](const AccessiblePart& part) { return part.value; }, [] { return std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override { return none(text); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return number(child, role, [](const AccessiblePart& part) { return part.role; },
                      [] { return long{ROLE_SYSTEM_CLIENT}; });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return number(child, state, [](const AccessiblePart& part) { return part.state; },
                      [this] { return IsWindowVisible(parts_->window()) ? 0L : long{STATE_SYSTEM_INVISIBLE}; });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* text) override { return none(text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override { return none(text); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        clearVariant(focus);
        return parts_ ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        clearVariant(selection);
        return parts_ ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        long id = 0;
        // This must come before part(id): it rules out both a disconnected object and an id
        // outside the list.
        if (const HRESULT checked = childId(child, id, true); FAILED(checked)) return checked;
        if (id == CHILDID_SELF) return S_FALSE;
        const AccessiblePart part = parts_->part(id);
        if (!part.defaultAction) return S_FALSE;
        *action = toBstr(part.defaultAction);
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        long id = 0;
        if (const HRESULT checked = childId(child, id, true); FAILED(checked)) return checked;
        RECT place{};
        if (id == CHILDID_SELF) {
            GetClientRect(parts_->window(), &place);
            // The client rectangle starts at 0,0 in the window's own coordinates. Mapping it as
            // two points moves both corners to the screen, the same coordinates a part's rectangle
            // is already in.
            MapWindowPoints(parts_->window(), HWND_DESKTOP, reinterpret_cast<POINT*>(&place), 2);
        } else {
            place = parts_->part(id).screen;
        }
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        // The result is emptied even though the call is not supported, so the client does not read
        // an uninitialised VARIANT.
        if (end) clearVariant(end);
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        clearVariant(hit);
        if (!parts_) return RPC_E_DISCONNECTED;
        const POINT point{x, y};
        // The topmost part holding the point: parts are listed bottom first.
        for (long id = parts_->partCount(); id >= 1; --id) {
            const AccessiblePart part = parts_->part(id);
            if (!(part.state & STATE_SYSTEM_INVISIBLE) && PtInRect(&part.screen, point)) {
                hit->vt = VT_I4;
                hit->lVal = id;
                return S_OK;
            }
        }
        RECT client{};
        GetClientRect(parts_->window(), &client);
        MapWindowPoints(parts_->window(), HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
        // Outside the client area the answer is S_FALSE with the VARIANT still empty; inside it,
        // but on no part, the window itself is the hit.
        if (!PtInRect(&client, point)) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        long id = 0;
        if (const HRESULT checked = childId(child, id, true); FAILED(checked)) return checked;
        // The window itself has no action to carry out; a part whose action is not done gives the
        // same error.
        if (id == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
        return parts_->doDefaultAction(id) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that the object can be destroyed only by its own Release, not by a delete or a
    // local variable elsewhere.
    ~WindowAccessible() = default;

    // The child a VARIANT names: CHILDID_SELF (when allowed) or 1..count.
    HRESULT childId(const VARIANT& child, long& id, bool selfAllowed) const {
        // Tested first, as the range check below needs the parts for their count.
        if (!parts_) return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        id = child.lVal;
        if (id == CHILDID_SELF) return selfAllowed ? S_OK : E_INVALIDARG;
        // With four parts, ids 1 to 4 pass, while 5 and -1 give E_INVALIDARG. The id has been
        // stored by then even when it is refused, so callers must look at the result before using
        // it.
        return id >= 1 && id <= parts_->partCount() ? S_OK : E_INVALIDARG;
    }

    // Shared by the name and value queries. The output is nulled before anything can fail, and
    // just one of the two functions runs, after the id has been checked. An empty text is reported
    // as S_FALSE with a null string, not as an empty BSTR.
    template <class PartText, class SelfText>
    HRESULT text(const VARIANT& child, BSTR* out, PartText partText, SelfText selfText) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        long id = 0;
        if (const HRESULT checked = childId(child, id, true); FAILED(checked)) return checked;
        const std::string value = id == CHILDID_SELF ? selfText() : partText(parts_->part(id));
        if (value.empty()) return S_FALSE;
        *out = toBstr(value);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // The numbers a part has (role, state) as a VT_I4, for a part or the client area itself.
    template <class PartNumber, class SelfNumber>
    HRESULT number(const VARIANT& child, VARIANT* out, PartNumber partNumber, SelfNumber selfNumber) const {
        if (!out) return E_POINTER;
        clearVariant(out);
        long id = 0;
        if (const HRESULT checked = childId(child, id, true); FAILED(checked)) return checked;
        // The type is set only after the id check, so a failed query leaves the VARIANT empty.
        out->vt = VT_I4;
        out->lVal = id == CHILDID_SELF ? selfNumber() : partNumber(parts_->part(id));
        return S_OK;
    }

    static HRESULT none(BSTR* text) {
        if (!text) return E_POINTER;
        *text = nullptr;
        return S_FALSE;
    }

    // Starts at 1: the creator's reference, which needs no AddRef.
    LONG references_ = 1;
    // Not owned; null once disconnected.
    AccessibleParts* parts_;
};

}  // namespace

ComPtr<IAccessible> makeWindowAccessible(AccessibleParts& parts) {
    ComPtr<IAccessible> object;
    *object.receive() = static_cast<IAccessible*>(new WindowAccessible(parts));
    return object;
}

void disconnectWindowAccessible(IAccessible* object) {
    // The cast is unchecked: the object must be one that makeWindowAccessible returned. Only the
    // link to the parts is cut; the reference count stays as it is.
    if (object) static_cast<WindowAccessible*>(object)->disconnect();
}

LRESULT answerGetObject(IAccessible* object, WPARAM wParam) {
    using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    // Both statics are set up on the first call only, so a library or function not found then is
    // not looked for again.
    static const SystemLibrary oleacc("oleacc.dll");
    static const auto lresultFromObject = oleacc.find<LresultFromObjectFunction>("LresultFromObject");
    if (!object || !lresultFromObject) return 0;
    // The object is handed over through COM's marshalling: the window's thread
    // joins its apartment now, if nothing has made it join yet.
    shell::joinComApartmentOnce();
    return lresultFromObject(__uuidof(IAccessible), wParam, object);
}

}  // namespace setup::win
