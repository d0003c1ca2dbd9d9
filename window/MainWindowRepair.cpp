// Text that was written in one set and read in another ("РџСЂРёРІРµС‚" for "Привет"): when the
// source, read in the chosen set, is such text, the source field's preview shows it repaired
// under a line that says which mis-readings were found, and "Repair mis-read text" (the source
// field's context menu and F5) has the next Convert of that file write the repaired text in the
// destination set.
#include "charsets/CharSet.h"
#include "conversion/ConversionMessages.h"
#include "detection/Detection.h"
#include "window/MainWindowLogic.h"

namespace vkt {

// Nothing changes but the next Convert: the action says what it found, or that it found nothing.
void MainWindowLogic::RepairSourceText() {
    if (OptionsShown || !View.IsEnabled(Control::FilenameEdit1)) return;
    const std::string path = SourcePath();
    if (!ReadDetectionSample(Files, path)) return Interaction.ShowMessage(DetectionTexts_.Unreadable);
    const auto found = LookUpNow().Repair;
    if (!found) return Interaction.ShowMessage(RepairTexts_.NothingToRepair);
    RepairArmed = RepairInEffect{path, View.Text(Control::ComboBox1)};
    std::string text = found->Finding;
    text += kMessageLineBreak;
    text += RepairTexts_.NextConvertRepairs;
    Interaction.ShowMessage(text);
}

// The repair is for the file and the set it was found in; another name or set undoes it.
bool MainWindowLogic::RepairApplies(const std::string& path) const {
    return RepairArmed && RepairArmed->Path == path && RepairArmed->SetEntry == View.Text(Control::ComboBox1);
}

// The source is read through its repair, which hands the text on in a set of its own; the
// check of the source is left out, as the repair has found which set it is read in.
RunResult MainWindowLogic::ConvertRepaired(ConversionRequest request, ConversionSettings settings,
                                           const FoundRepair& found) {
    RepairCount count;
    const CharSet handedOn = RepairedTextSet(request.DestinationCharSet);
    RepairingFileSystem repairing(Files, request.SourceName, *found.Repair.Set, found.Catalogue->Search(),
                                  found.Repair.Plan, handedOn, count);
    request.SourceCharSet = handedOn;
    settings.Guard = nullptr;
    return RunConversion(request, settings, {repairing, Host, Texts_.Messages});
}

}  // namespace vkt
