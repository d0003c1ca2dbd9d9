// Which set is the source file in? The source list's "Detect from the source file" (its
// context menu and F3) selects the set that reads the file most plausibly, and the source
// field's tooltip shows the file's first lines as the selected set reads them, so that a wrong
// choice is seen before converting. Nothing is detected unless the user asks.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>

#include <functional>
#include <optional>
#include <string>

#include "charsets/DataFolders.h"
#include "io/FileSystem.h"
#include "LanguageFile.h"

namespace vkt {

class SourceDetection : public QObject {
public:
    struct Controls {
        QWidget* Window;        // F3 works anywhere in it
        QLineEdit* SourceField;
        QComboBox* SourceList;
    };
    struct Reactions {
        std::function<void(const std::string&)> ShowMessage;
        std::function<void()> SetChosen;  // the user chose a set in the list
    };

    SourceDetection(Controls controls, FileSystem& files, DataFolders tables, Reactions reactions);

    void DetectFromSourceFile();
    void RefreshPreview();
    // The texts follow the window's language file (English without one).
    void LanguageChanged(const std::optional<std::string>& languageFile);

private:
    std::string SourcePath() const;

    Controls Controls_;
    FileSystem& Files;
    DataFolders Tables;
    Reactions Reactions_;
    DetectionTexts Texts;
    QAction* Action = nullptr;
};

}  // namespace vkt
