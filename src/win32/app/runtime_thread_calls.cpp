// The C++ runtime (its unwinder, exception allocator, per-thread exception
// state and static-initialisation guards) makes a few POSIX thread calls: run
// once, a lock, a condition, a per-thread slot. The POSIX thread library that
// answers them brings its whole thread machinery into the program file (about
// 30 KB) although the program starts its one thread through Windows itself.
// These definitions answer the same calls with Windows' own primitives, as
// mingw's win32 thread model does. Only these calls are defined: anything that
// needs more of the library (a thread made through it) brings the library
// back, whose definitions then clash with these at link time.
//
// The types are the library's: a lock or a condition is an intptr_t that
// starts as a static initialiser (-1 plain, -2 recursive, -3 error-checking;
// 0 in zeroed memory) and is made on first use; a run-once control is a long
// that starts at 0.
#include <windows.h>

#include <pthread.h>

#include <cerrno>
#include <new>

extern "C" int __mingwthr_key_dtor(DWORD key, void (*destructor)(void*));

namespace {

// A slot that holds one of the library's static initialisers has no object yet.
bool stillStatic(intptr_t slot) { return slot >= -3 && slot <= 0; }

// The object behind a lock or a condition, made on first use. Two threads
// that make one at once keep the one published first.
template <typename Object>
Object* madeOnFirstUse(intptr_t* slot, void (*initialise)(Object*), void (*release)(Object*)) {
    for (;;) {
        const intptr_t seen = *static_cast<volatile intptr_t*>(slot);
        if (!stillStatic(seen)) return reinterpret_cast<Object*>(seen);
        auto* made = new (std::nothrow) Object;
        if (made == nullptr) return nullptr;
        initialise(made);
        PVOID before = InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(slot), made,
                                                         reinterpret_cast<PVOID>(seen));
        if (before == reinterpret_cast<PVOID>(seen)) return made;
        release(made);
        delete made;
    }
}

// Every lock is recursive, which is what the runtime's recursive locks need
// and what its plain locks never notice.
CRITICAL_SECTION* criticalSectionOf(pthread_mutex_t* lock) {
    return madeOnFirstUse<CRITICAL_SECTION>(
        lock, [](CRITICAL_SECTION* made) { InitializeCriticalSection(made); },
        [](CRITICAL_SECTION* made) { DeleteCriticalSection(made); });
}

CONDITION_VARIABLE* conditionOf(pthread_cond_t* condition) {
    return madeOnFirstUse<CONDITION_VARIABLE>(
        condition, [](CONDITION_VARIABLE* made) { InitializeConditionVariable(made); }, [](CONDITION_VARIABLE*) {});
}

enum : LONG { kOnceNotRun = 0, kOnceRunning = 1, kOnceDone = 2 };

}  // namespace

extern "C" {

int pthread_once(pthread_once_t* control, void (*function)(void)) {
    auto* state = reinterpret_cast<volatile LONG*>(control);
    // Each look at the state is an interlocked one: a thread that sees it done
    // also sees everything the function wrote.
    const auto done = [state] { return InterlockedCompareExchange(state, kOnceDone, kOnceDone) == kOnceDone; };
    if (done()) return 0;
    if (InterlockedCompareExchange(state, kOnceRunning, kOnceNotRun) == kOnceNotRun) {
        function();
        InterlockedExchange(state, kOnceDone);
        return 0;
    }
    // Another thread runs it: the runtime's run-once functions are short, and
    // a sleep lets that thread finish whatever its priority.
    while (!done()) Sleep(1);
    return 0;
}

int pthread_mutex_init(pthread_mutex_t* lock, const pthread_mutexattr_t*) {
    *lock = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* lock) {
    if (!stillStatic(*lock)) {
        auto* section = reinterpret_cast<CRITICAL_SECTION*>(*lock);
        DeleteCriticalSection(section);
        delete section;
    }
    *lock = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* lock) {
    CRITICAL_SECTION* section = criticalSectionOf(lock);
    if (section == nullptr) return ENOMEM;
    EnterCriticalSection(section);
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* lock) {
    if (stillStatic(*lock)) return EPERM;
    LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(*lock));
    return 0;
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* lock) {
    CONDITION_VARIABLE* variable = conditionOf(condition);
    if (variable == nullptr) return ENOMEM;
    if (stillStatic(*lock)) return EPERM;
    SleepConditionVariableCS(variable, reinterpret_cast<CRITICAL_SECTION*>(*lock), INFINITE);
    return 0;
}

int pthread_cond_broadcast(pthread_cond_t* condition) {
    CONDITION_VARIABLE* variable = conditionOf(condition);
    if (variable == nullptr) return ENOMEM;
    WakeAllConditionVariable(variable);
    return 0;
}

// A thread's slot value is handed to the destructor when the thread ends
// (mingw's start-up code runs these, as for the win32 thread model).
int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    const DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) return EAGAIN;
    if (destructor != nullptr && __mingwthr_key_dtor(index, destructor) != 0) {
        TlsFree(index);
        return ENOMEM;
    }
    *key = index;
    return 0;
}

// The runtime reads its per-thread state while a failed call's error code is
// still to be read: the read keeps it.
void* pthread_getspecific(pthread_key_t key) {
    const DWORD lastError = GetLastError();
    void* value = TlsGetValue(key);
    SetLastError(lastError);
    return value;
}

int pthread_setspecific(pthread_key_t key, const void* value) {
    return TlsSetValue(key, const_cast<void*>(value)) ? 0 : EINVAL;
}

}  // extern "C"
