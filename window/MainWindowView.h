// What the window's logic asks of a toolkit's window: the controls of both pages by name, and
// the window itself. A view builds the controls as the layout table (FormLayout.h) gives them
// (kinds, pages, places, tab order), with nothing in them: the captions, check marks and texts
// they start with are the logic's, set here at start-up. It applies what the logic sets and
// reports the user's actions to MainWindowLogic (see its "Events" section). The boxes, file dialogs, opening a page and ending
// the program are the desktop's, behind UserInteraction.
//
// Two rules every view keeps, as the logic relies on them:
// - A change the logic makes reports itself as the user's would, through the same event:
//   SetChecked reports Toggled only when the state changes; SetText of a text field reports
//   TextChanged only when the text differs. Selecting a list entry reports nothing.
// - Events are reported only for the user's actions and those changes, never while the view
//   is still building its controls.
//
// Texts are UTF-8 (the locale's encoding), message line breaks as LF CR. Every text is shown as
// plain text, never as markup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window/Control.h"
#include "window/FormLayout.h"

namespace vkt {

// The window's actions beyond its buttons, each an item of a control's context menu and a key.
enum class MenuAction { DetectSourceSet, RepairSource };

class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // The text of a field, the caption of a label, check box or button, or the current entry
    // of a list (empty when it has none).
    virtual std::string Text(Control control) const = 0;
    // Sets a field's text or a label's, check box's or button's caption. A field with a typing
    // limit (Edit1: one character) takes a text set here whole.
    virtual void SetText(Control control, const std::string& text) = 0;
    // Called after SetText has put a whole set of captions: a view may lay them out again
    // (captions of a language can be longer than the layout's).
    virtual void CaptionsSet() = 0;

    virtual bool IsChecked(Control box) const = 0;
    virtual void SetChecked(Control box, bool checked) = 0;

    // A drop-down list's entries, in the order given; selection -1 is none.
    virtual void SetItems(Control list, const std::vector<std::string>& items) = 0;
    virtual long Selection(Control list) const = 0;
    // An index outside the list leaves it with no selection.
    virtual void Select(Control list, long index) = 0;

    virtual bool IsEnabled(Control control) const = 0;
    virtual void SetEnabled(Control control, bool enabled) = 0;

    virtual void SetFocus(Control control) = 0;
    // Brings a page to the front; the covered page can be reached by neither Tab, access keys
    // nor Enter.
    virtual void ShowPage(Page page) = 0;

    // The window's caption; SetCaption shows it at once, also while a conversion runs.
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The application-wide hourglass cursor, or the default one.
    virtual void SetBusyCursor(bool busy) = 0;
    // ProgressBar1's range, from 0 to the given number of steps, and its position in steps,
    // shown at once.
    virtual void SetProgressRange(int steps) = 0;
    virtual void SetProgress(int position) = 0;

    // An item of a control's context menu (added once, its text replaced by later calls); a
    // tab in the text sets off the action's key ("Detect from the source file\tF3"), shown
    // at the right as menus show keys. Choosing it is reported to MenuActionChosen.
    virtual void SetMenuItem(Control control, MenuAction action, const std::string& text) = 0;
    // A control's tooltip: plain text, lines joined by LF, shown as it stands in a font of
    // even width; empty for none.
    virtual void SetToolTip(Control control, const std::string& text) = 0;

    // The interface language's file (nullopt for the built-in English texts), so that the
    // toolkit's own texts (box buttons, file dialogs) may follow it.
    virtual void InterfaceLanguageChanged(const std::optional<std::string>& languageFile) = 0;
};

}  // namespace vkt
