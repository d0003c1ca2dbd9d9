/*
 * Reads a sample of the source file and either ranks the listed sets by it or renders it with the
 * selected set for the tooltip. Both ways turn a list entry into a set through ResolveCharSet and
 * LoadDetectableSet. A detection that changes the selection fires currentIndexChanged, which in
 * turn refreshes the preview.
 */
#include "SourceDetection.h"

#include "conversion/ConversionRequest.h"
#include "detection/Detection.h"
#include "detection/SamplePreview.h"

namespace vkt {
namespace {

constexpr std::size_t kPreviewLines = 10;
constexpr std::size_t kPreviewWidth = 100;

std::string Local8Bit(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace

SourceDetection::SourceDetection(Controls controls, FileSystem& files, DataFolders tables, Reactions reactions)
    : QObject(controls.Window), Controls_(controls), Files(files), Tables(std::move(tables)),
      Reactions_(std::move(reactions)) {
    // Made with the default texts; LanguageChanged later renames this same action, so its shortcut
    // and connections stay.
    Action = new QAction(QString::fromStdString(Texts.Action), Controls_.Window);
    Action->setObjectName(QStringLiteral("DetectSourceSet"));
    Action->setShortcut(QKeySequence(Qt::Key_F3));
    Action->setShortcutContext(Qt::WindowShortcut);
    // On the window the action gives F3 its reach; on the list it becomes the entry of the context
    // menu.
    Controls_.Window->addAction(Action);
    Controls_.SourceList->addAction(Action);
    Controls_.SourceList->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(Action, &QAction::triggered, this, [this] { DetectFromSourceFile(); });
    connect(Controls_.SourceField, &QLineEdit::textChanged, this, [this] { RefreshPreview(); });
    connect(Controls_.SourceList, &QComboBox::currentIndexChanged, this, [this] { RefreshPreview(); });
}

std::string SourceDetection::SourcePath() const { return StripQuotes(Local8Bit(Controls_.SourceField->text())); }

void SourceDetection::DetectFromSourceFile() {
    // With the list disabled or empty there is nothing to select, so F3 does nothing and shows no
    // message.
    if (!Controls_.SourceList->isEnabled() || Controls_.SourceList->count() == 0) return;
    const auto sample = ReadDetectionSample(Files, SourcePath());
    if (!sample) {
        Reactions_.ShowMessage(Texts.Unreadable);
        return;
    }
    std::vector<DetectableSet> sets;
    for (int i = 0; i < Controls_.SourceList->count(); ++i) {
        const CharSet listed = ResolveCharSet(Files, Tables, Local8Bit(Controls_.SourceList->itemText(i)));
        // An entry that does not load is left out and does not stop the detection.
        if (auto set = LoadDetectableSet(Files, listed)) {
            sets.push_back(std::move(*set));
        }
    }
    const auto detection = CharSetDetector(std::move(sets)).Detect(*sample);
    if (detection.Kind == SampleKind::NotText) {
        Reactions_.ShowMessage(Texts.NotText);
        return;
    }
    // With an empty sample or no set to rank, the selection stays as it is, without a message.
    if (detection.Kind == SampleKind::Empty || detection.Ranked.empty()) return;
    // A set that reads the file as the best one does is as right as the best: it stays.
    const std::string current = Local8Bit(Controls_.SourceList->currentText());
    for (const auto& ranked : detection.Ranked) {
        // If the first two ranked sets both have Reading 0 and the second is current, the list
        // stays on the second.
        if (ranked.Reading == 0 && ranked.Name == current) return;
    }
    const int best = Controls_.SourceList->findText(QString::fromLocal8Bit(detection.Ranked.front().Name));
    // The best set's name matches no entry's text exactly, so the selection is left alone.
    if (best < 0) return;
    Controls_.SourceList->setCurrentIndex(best);
    // Called after the index has changed, so the handler finds the new set selected.
    Reactions_.SetChosen();
}

void SourceDetection::LanguageChanged(const std::optional<std::string>& languageFile) {
    Texts = ReadDetectionTexts(Files, languageFile);
    Action->setText(QString::fromStdString(Texts.Action));
}

void SourceDetection::RefreshPreview() {
    // Stays empty for an empty path, an unreadable file or a set that does not load, which clears
    // the previous tooltip below.
    QString preview;
    const std::string path = SourcePath();
    const auto sample = path.empty() ? std::nullopt : ReadDetectionSample(Files, path);
    const CharSet chosen = ResolveCharSet(Files, Tables, Local8Bit(Controls_.SourceList->currentText()));
    const auto set = sample ? LoadDetectableSet(Files, chosen) : std::nullopt;
    if (set) {
        // Escaped inside <pre>, the file's text is shown as it stands, never read as markup.
        const auto lines = QString::fromUtf8(PreviewSample(*sample, *set, kPreviewLines, kPreviewWidth));
        preview = QStringLiteral("<pre>") + lines.toHtmlEscaped() + QStringLiteral("</pre>");
    }
    Controls_.SourceField->setToolTip(preview);
}

}  // namespace vkt
