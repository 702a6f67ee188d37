#include "platform/ui/FontPreload.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

namespace {

struct Loading {
    pthread_t thread{};
    bool running = false;
    bool placed = false; // started on another processor than its creator's
    cpu_set_t allowed{}; // the program's processors, given back once it runs
};

Loading& TheLoading()
{
    static Loading loading;
    return loading;
}

void* Load(void*)
{
    const Loading& loading = TheLoading();
    if (loading.placed)
        sched_setaffinity(0, sizeof loading.allowed, &loading.allowed);
    FcInit();
    return nullptr;
}

}

FontPreload::FontPreload()
{
    Wait();
    Loading& loading = TheLoading();
    // On one processor the thread could only take turns with its creator:
    // its start and its own heap would be all it adds.
    if (sched_getaffinity(0, sizeof loading.allowed, &loading.allowed) == 0 && CPU_COUNT(&loading.allowed) < 2)
        return;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Linux queues a new thread on its creator's processor, where it can wait
    // some milliseconds for the scheduler's next balancing while other
    // processors idle: this one starts on another.
    const int here = sched_getcpu();
    loading.placed = here >= 0 && CPU_ISSET(here, &loading.allowed);
    if (loading.placed) {
        cpu_set_t elsewhere = loading.allowed;
        CPU_CLR(here, &elsewhere);
        loading.placed = pthread_attr_setaffinity_np(&attributes, sizeof elsewhere, &elsewhere) == 0;
    }
    // Without the thread, Qt loads the configuration itself when it first needs it.
    loading.running = pthread_create(&loading.thread, &attributes, Load, nullptr) == 0;
    pthread_attr_destroy(&attributes);
}

FontPreload::~FontPreload()
{
    Wait();
}

void FontPreload::Wait()
{
    Loading& loading = TheLoading();
    if (loading.running) {
        pthread_join(loading.thread, nullptr);
        loading.running = false;
    }
}
