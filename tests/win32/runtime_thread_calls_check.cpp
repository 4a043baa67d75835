// Checks the program's own answers to the C++ runtime's thread calls, linked
// as in Setup.exe (so no GoogleTest, whose threads would bring the POSIX
// thread library back): the calls themselves under contention, and the
// runtime over them (static initialisation raced by many threads, exceptions
// thrown in many threads at once). Prints one line per check and the counts;
// the exit code is the number of failed checks.
#include <windows.h>

#include <pthread.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each check function sets up a race, runs it in threads made with CreateThread, and lets the
// thread bodies record what they saw in counters or flags. The main thread reads these after
// waiting for the threads and reports through check, which keeps the two totals. The functions run
// one after another from main and share only those totals, so a new one can be added anywhere in
// the list.
int passes = 0;
int failures = 0;

// The totals are plain ints without a lock, so this is called from the main thread only, never
// from a thread body.
void check(bool passed, const char* what) {
    std::printf("%s: %s\n", passed ? "ok" : "FAILED", what);
    ++(passed ? passes : failures);
}

// Adapts a std::function to CreateThread, which passes one pointer. The function stays the
// caller's and has to outlive the thread.
DWORD WINAPI runFunction(void* function) {
    (*static_cast<std::function<void()>*>(function))();
    return 0;
}

// Runs the body in `count` threads that all start at one signal, and waits
// for them all.
void inThreads(int count, const std::function<void(int)>& body) {
    // Manual reset, so one SetEvent lets all threads through; an auto-reset event would release a
    // single one and the wait below would never end.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::function<void()>> starts;
    for (int i = 0; i < count; ++i) {
        starts.emplace_back([&body, go, i] {
            WaitForSingleObject(go, INFINITE);
            body(i);
        });
    }
    std::vector<HANDLE> threads;
    // The threads get pointers into starts, so it has to be complete before the first one is
    // created: growing it later would move the functions.
    for (auto& start : starts) threads.push_back(CreateThread(nullptr, 0, runFunction, &start, 0, nullptr));
    SetEvent(go);
    // One call waits for at most 64 handles, which bounds count. Waiting for all of them also
    // keeps body, captured by reference, valid while it is used.
    WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE thread : threads) CloseHandle(thread);
    CloseHandle(go);
}

constexpr int kThreads = 8;

void locksKeepCountsWhole() {
    static pthread_mutex_t plain = PTHREAD_MUTEX_INITIALIZER;
    static pthread_mutex_t recursive = PTHREAD_RECURSIVE_MUTEX_INITIALIZER;
    pthread_mutex_t initialised;
    pthread_mutex_init(&initialised, nullptr);
    for (pthread_mutex_t* lock : {&plain, &recursive, &initialised}) {
        // volatile keeps the compiler from folding the loop into one addition, which would leave
        // hardly any race to lose counts in.
        volatile long counted = 0;
        inThreads(kThreads, [&](int) {
            for (int i = 0; i < 20000; ++i) {
                pthread_mutex_lock(lock);
                counted = counted + 1;  // a read and a write apart: lost without the lock
                pthread_mutex_unlock(lock);
            }
        });
        check(counted == kThreads * 20000L, "a lock made on first use by racing threads keeps every count");
    }
    // Taken twice by this thread. If two unlocks did not free it, the thread below would block and
    // the program would hang rather than print a failure.
    pthread_mutex_lock(&recursive);
    pthread_mutex_lock(&recursive);
    pthread_mutex_unlock(&recursive);
    pthread_mutex_unlock(&recursive);
    bool otherThreadGotIt = false;
    inThreads(1, [&](int) {
        pthread_mutex_lock(&recursive);
        otherThreadGotIt = true;
        pthread_mutex_unlock(&recursive);
    });
    check(otherThreadGotIt, "a recursive lock taken twice is free again after two unlocks");
    check(pthread_mutex_destroy(&initialised) == 0, "a lock in use before is destroyed");
}

void onceRunsOnceAndOthersWaitForIt() {
    static pthread_once_t control = PTHREAD_ONCE_INIT;
    static volatile LONG runs = 0;
    volatile LONG sawItDone = 0;
    inThreads(kThreads, [&](int) {
        pthread_once(&control, [] {
            // Keeps the function running while the other threads arrive; one let through early
            // would find runs still 0.
            Sleep(100);
            InterlockedIncrement(&runs);
        });
        if (runs == 1) InterlockedIncrement(&sawItDone);
    });
    check(runs == 1, "run-once runs its function once for racing threads");
    check(sawItDone == kThreads, "run-once returns to every thread only after the function has run");
}

void broadcastWakesEveryWaiter() {
    static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    static pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
    bool released = false;
    volatile LONG waiting = 0;
    volatile LONG woken = 0;
    // The waiters wait in threads of their own, so that this one can release them.
    std::function<void()> wait = [&] {
        inThreads(4, [&](int) {
            pthread_mutex_lock(&lock);
            // Counted with the lock held, and the lock is given up only inside pthread_cond_wait.
            // Once the main thread has seen 4 and taken the lock, all four are waiting, so the
            // broadcast cannot come too early for one.
            InterlockedIncrement(&waiting);
            while (!released) pthread_cond_wait(&condition, &lock);
            pthread_mutex_unlock(&lock);
            InterlockedIncrement(&woken);
        });
    };
    HANDLE waiters = CreateThread(nullptr, 0, runFunction, &wait, 0, nullptr);
    while (waiting < 4) Sleep(1);
    pthread_mutex_lock(&lock);
    released = true;
    pthread_cond_broadcast(&condition);
    pthread_mutex_unlock(&lock);
    check(WaitForSingleObject(waiters, 10000) == WAIT_OBJECT_0 && woken == 4, "a broadcast wakes every waiter");
    CloseHandle(waiters);
}

// Global because the slot's destructor is a plain function pointer, and its lambda can capture
// nothing.
std::vector<void*> destroyed;
pthread_mutex_t destroyedLock = PTHREAD_MUTEX_INITIALIZER;

void slotsAreEachThreadsOwn() {
    pthread_key_t key;
    check(pthread_key_create(&key, [](void* value) {
        pthread_mutex_lock(&destroyedLock);
        destroyed.push_back(value);
        pthread_mutex_unlock(&destroyedLock);
    }) == 0, "a slot with a destructor is made");
    static int values[kThreads];
    volatile LONG ownSeen = 0;
    volatile LONG errorKept = 0;
    inThreads(kThreads, [&](int index) {
        // Only threads 0, 2, 4 and 6 set a value, so 4 destructor calls are expected.
        if (index % 2 == 0) pthread_setspecific(key, &values[index]);
        // Gives the other threads time to set theirs, so that a slot shared by mistake would show
        // a foreign value.
        Sleep(20);
        // Windows' own TlsGetValue resets the last error when it succeeds, so a code set
        // beforehand shows whether pthread_getspecific puts it back.
        SetLastError(ERROR_SHARING_VIOLATION);
        void* value = pthread_getspecific(key);
        if (GetLastError() == ERROR_SHARING_VIOLATION) InterlockedIncrement(&errorKept);
        if (value == (index % 2 == 0 ? &values[index] : nullptr)) InterlockedIncrement(&ownSeen);
    });
    check(ownSeen == kThreads, "each thread reads its own value, and none where it set none");
    check(errorKept == kThreads, "reading a slot keeps the last error code");
    check(destroyed.size() == kThreads / 2, "a thread's end hands its value to the destructor, once, and only if set");
}

// The slow constructor holds the first thread inside the static's initialisation while the others
// reach it; made goes up only at its end.
struct SlowToMake {
    SlowToMake() {
        Sleep(100);
        InterlockedIncrement(&made);
    }
    static volatile LONG made;
};
volatile LONG SlowToMake::made = 0;

void staticsAreMadeOnceUnderARace() {
    volatile LONG sawItMade = 0;
    inThreads(kThreads, [&](int) {
        static SlowToMake once;
        if (SlowToMake::made == 1) InterlockedIncrement(&sawItMade);
    });
    check(SlowToMake::made == 1, "a function's static raced by many threads is made once");
    check(sawItMade == kThreads, "every racing thread sees the static made");
}

void exceptionsStayWithTheirThread() {
    volatile LONG wrong = 0;
    inThreads(kThreads, [&](int index) {
        const std::string own = "thread " + std::to_string(index);
        for (int i = 0; i < 2000; ++i) {
            try {
                try {
                    throw std::runtime_error(own);
                } catch (const std::exception&) {
                    // Inside a handler the exception counts as caught, so a number other than 0
                    // would come from a count shared between threads.
                    if (std::uncaught_exceptions() != 0) InterlockedIncrement(&wrong);
                    throw;
                }
            } catch (const std::exception& error) {
                if (error.what() != own) InterlockedIncrement(&wrong);
            }
        }
    });
    check(wrong == 0, "exceptions thrown in many threads at once are each caught, rethrown and read in their own");
}

}  // namespace

int main() {
    locksKeepCountsWhole();
    onceRunsOnceAndOthersWaitForIt();
    broadcastWakesEveryWaiter();
    slotsAreEachThreadsOwn();
    staticsAreMadeOnceUnderARace();
    exceptionsStayWithTheirThread();
    std::printf("%d passed, %d failed\n", passes, failures);
    return failures;
}
