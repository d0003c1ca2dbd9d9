#include "LevelTableKernels.h"
#include "TableKernels.h"

namespace vkt::kernels {

// __builtin_cpu_supports reads the processor's features (and, for AVX and AVX-512, that the
// system saves their registers) on ELF and PE alike.
std::vector<const TableKernels*> AvailableTableKernels() {
    std::vector<const TableKernels*> sets;
#ifdef VKT_X86_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")) {
        sets.push_back(&Avx512VbmiTableKernels());
    }
    if (__builtin_cpu_supports("avx2")) sets.push_back(&Avx2TableKernels());
    if (__builtin_cpu_supports("ssse3")) sets.push_back(&Ssse3TableKernels());
#endif
    sets.push_back(&ScalarTableKernels());
    return sets;
}

const TableKernels& BestTableKernels() { return *AvailableTableKernels().front(); }

}  // namespace vkt::kernels
