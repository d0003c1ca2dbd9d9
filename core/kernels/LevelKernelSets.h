// The vector kernel sets, each built for one processor level with the compiler's target
// attribute; call one only on a processor that has the level (KernelSetChoice.cpp checks).
#pragma once

#include "kernels/KernelSets.h"

namespace vkt::kernels {

#if defined(__x86_64__) || defined(__i386__)
#define VKT_X86_KERNELS 1
const KernelSet& Ssse3KernelSet();
const KernelSet& Avx2KernelSet();
const KernelSet& Avx512VbmiKernelSet();
#endif

}  // namespace vkt::kernels
