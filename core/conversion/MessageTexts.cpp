/*
 * Lists the replaceable message texts by position, as pointers into the object itself, valid only
 * while it lives.
 */
#include "conversion/MessageTexts.h"

namespace vkt {

std::array<std::string*, kMessageTextCount> MessageTexts::InFileOrder() {
    return {&OverwriteQuestion, &OverwriteCaption, &CantDelete,         &MayBeOpened,        &CantSaveOriginal,
            &To,                &TempFile,         &CantOpenSource,     &CantCreate,         &CantOpenSourceTable,
            &CantOpenDestTable, &TablesIncompatible, &SameCharSets,     &ReadError,          &WriteError,
            &SourceFile,        &CantReplace,      &ErrorCaption,       &ConvertingComplete, &CompleteCaption,
            &NoTablesFound};
}

}  // namespace vkt
