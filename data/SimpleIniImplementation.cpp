// Debian's SimpleIni keeps its implementation behind SI_IMPLEMENTATION and ships it compiled
// for Linux only; a cross build compiles it here, for the one kind of file the settings use.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

template class CSimpleIniTempl<char, SI_GenericNoCase<char>, SI_ConvertA<char>>;
