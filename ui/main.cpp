#include <QApplication>

#include "FileSystem.h"
#include "QtUserInteraction.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    auto files = vkt::MakeSystemFileSystem();
    vkt::QtUserInteraction interaction;
    vkt::TForm1 form(*files, interaction, vkt::RunningProgramFolder());
    interaction.SetOwner(&form);
    form.show();
    return QApplication::exec();
}
