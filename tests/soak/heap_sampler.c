/* The game's heap, sampled for the soak: preloaded into the game, it appends
 * every 10 s the seconds since start, the bytes the program holds from the
 * allocator and the bytes the allocator holds from the system to
 * $SOAK_HEAP_OUT.<pid>. Resident memory alone cannot tell a growing heap
 * from pages the allocator keeps free. */
#define _GNU_SOURCE
#include <malloc.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static char path[4096];

static void* sample(void* unused)
{
    (void)unused;
    const time_t start = time(NULL);
    for (;;) {
        sleep(10);
        const struct mallinfo2 heap = mallinfo2();
        FILE* out = fopen(path, "a");
        if (!out) continue;
        fprintf(out, "%ld %zu %zu\n", (long)(time(NULL) - start), heap.uordblks + heap.hblkhd,
                heap.arena + heap.hblkhd);
        fclose(out);
    }
    return NULL;
}

__attribute__((constructor)) static void startSampling(void)
{
    const char* out = getenv("SOAK_HEAP_OUT");
    if (!out) return;
    snprintf(path, sizeof path, "%s.%d", out, (int)getpid());
    unsetenv("LD_PRELOAD");  /* not into the programs the game starts */
    pthread_t sampler;
    if (pthread_create(&sampler, NULL, sample, NULL) == 0) pthread_detach(sampler);
}
