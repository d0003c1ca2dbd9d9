/*
 * Starts the Qt program: it builds the file system, the interaction and the form, hands over a
 * file named on the command line, and runs the event loop.
 */
#include <QApplication>

#include "io/FileSystem.h"
#include "data/ProgramFolders.h"
#include "ui/QtUserInteraction.h"
#include "ui/TForm1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    auto files = vkt::MakeSystemFileSystem();
    vkt::QtUserInteraction interaction;
    const auto folders = vkt::LocateProgramFolders(*files, vkt::RunningProgramFolder(), vkt::ReadUserEnvironment());
    // The form is declared last and so destroyed first, before the objects passed to it.
    vkt::TForm1 form(*files, interaction, folders);
    interaction.SetOwner(&form);
    // "vkt FILE", as a file manager's "Open with" starts it.
    const QStringList arguments = QApplication::arguments();
    // Entry 0 is the program's own name.
    if (arguments.size() > 1) form.OpenFileFromCommandLine(arguments.at(1).toLocal8Bit().toStdString());
    form.show();
    return QApplication::exec();
}
