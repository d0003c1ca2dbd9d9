// The vector kernel sets, each built for one processor level with the compiler's target
// attribute; call one only on a processor that has the level (TableKernelChoice.cpp checks).
#pragma once

#include "TableKernels.h"

namespace vkt::kernels {

#if defined(__x86_64__) || defined(__i386__)
#define VKT_X86_KERNELS 1
const TableKernels& Ssse3TableKernels();
const TableKernels& Avx2TableKernels();
const TableKernels& Avx512VbmiTableKernels();
#endif

}  // namespace vkt::kernels
