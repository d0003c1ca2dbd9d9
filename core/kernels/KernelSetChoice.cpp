#include "kernels/LevelKernelSets.h"
#include "kernels/KernelSets.h"

namespace vkt::kernels {

// __builtin_cpu_supports reads the processor's features (and, for AVX and AVX-512, that the
// system saves their registers) on ELF and PE alike.
std::vector<const KernelSet*> AvailableKernelSets() {
    std::vector<const KernelSet*> sets;
#ifdef VKT_X86_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
        __builtin_cpu_supports("avx512vbmi2")) {
        sets.push_back(&Avx512VbmiKernelSet());
    }
    if (__builtin_cpu_supports("avx2")) sets.push_back(&Avx2KernelSet());
    if (__builtin_cpu_supports("ssse3")) sets.push_back(&Ssse3KernelSet());
#endif
    sets.push_back(&ScalarKernelSet());
    return sets;
}

// Chosen once, at the first use; the processor does not change while the program runs.
const KernelSet& BestKernelSet() {
    static const KernelSet& best = *AvailableKernelSets().front();
    return best;
}

}  // namespace vkt::kernels
