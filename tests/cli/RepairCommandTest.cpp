// vkt-convert --repair through the real program and the shipped tables: the common chains of
// mis-reading undone, clean text of every family converted as without the option, a file with
// only some lines broken, every mode, and --detect's line.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/MisreadText.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

const std::string kRussian = "Вчера вечером мы долго гуляли по старому парку у реки. Листья уже пожелтели.\n";
const std::string kCapitalI = "Иван и Ирина из Иркутска: ИНФОРМАЦИЯ о поездке придёт завтра утром.\n";
const std::string kGerman = "Die Bäume am Fluss werden gelb, und über die Brücke gehen die Kinder zur Schule.\n";
const std::string kUkrainian = "Учора ввечері ми довго гуляли старим парком біля річки. Тепер у саду стоять вулики.\n";
const std::string kGreek = "Χθες το βράδυ περπατήσαμε πολύ στο παλιό πάρκο δίπλα στο ποτάμι.\n";
// One letter beyond ASCII each: a mis-reading changes a single character.
const std::string kItalian =
    "Gentili clienti, siamo aperti dalle nove all'una e dalle quindici alle diciotto, tranne il venerdì, quando "
    "chiudiamo alle sedici.\n";
const std::string kDutch =
    "Beste buren, de vergadering over de tuin is donderdag om acht uur in de hal. Tweeëntwintig mensen hebben zich "
    "al aangemeld.\n";
// A word of two accented letters, which DOS 437 reads as Greek capitals ("ΘΘn"), and a lone accented
// word that it reads as a lone Greek letter ("si Φ rovinata").
const std::string kDutchWord =
    "Van één tot twee en van drie tot zes uur, behalve op vrijdag. Dringende zaken kunt u ook telefonisch regelen.\n";
const std::string kItalianWord =
    "Il tetto della casa, che si è rovinata molto durante l'inverno, viene riparato in primavera dai nostri operai.\n";

class RepairCommand : public ::testing::Test {
protected:
    test::ProcessResult Run(std::vector<std::string> args, const test::ProcessStreams& streams = {}) const {
        args.insert(args.begin(), {VKT_CONVERT_PATH, "--tables", VKT_APPDIR});
        return test::RunProcess(args, data.Path(), streams);
    }
    static std::string Misread(const std::string& text, const test::MisreadChain& chain) {
        return test::Misread(text, chain, VKT_APPDIR);
    }
    static std::string In(const std::string& text, const std::string& set) { return test::WriteIn(text, set, VKT_APPDIR); }
    test::TempFolder data;
};

struct RepairCase {
    std::string What;
    std::string Source;  // the file's bytes
    std::string From, To;
    std::string Expected;  // the output's bytes
    std::string Said;      // standard error
};

TEST_F(RepairCommand, UndoesTheCommonChains) {
    const std::vector<RepairCase> cases = {
        {"UTF-8 read as cp1251, saved as UTF-8", Misread(kRussian, {{"UTF-8", "cp1251"}}), "UTF-8", "UTF-8", kRussian,
         "UTF-8 text that had been read as cp1251 (1 step undone)"},
        {"KOI8-R shown and saved as cp1251", In(kRussian, "koi8-r"), "cp1251", "UTF-8", kRussian,
         "koi8-r text that had been read as cp1251 (1 step undone)"},
        {"cp1251 read as Latin-1", Misread(kRussian, {{"cp1251", "iso-8859-1"}}), "UTF-8", "cp1251", In(kRussian, "cp1251"),
         "cp1251 text that had been read as cp1252 (1 step undone)"},  // Latin-1 and cp1252 read it alike
        {"UTF-8 read as cp1252", Misread(kRussian, {{"UTF-8", "cp1252"}}), "UTF-8", "koi8-r", In(kRussian, "koi8-r"),
         "UTF-8 text that had been read as cp1252 (1 step undone)"},
        {"DOS 866 read as cp1251", Misread(kRussian, {{"cp866", "cp1251"}}), "UTF-8", "UTF-8", kRussian,
         "cp866 text that had been read as cp1251 (1 step undone)"},  // cp1125 reads Russian alike, but is Ukrainian's
        {"German cp1252 read as DOS 437, then its UTF-8 read as cp1252",
         Misread(kGerman, {{"cp1252", "cp437"}, {"UTF-8", "cp1252"}}), "UTF-8", "UTF-8", kGerman,
         "cp1252 text that had been read as cp437, then as UTF-8 read as cp1252 (2 steps undone)"},
        {"UTF-8 read as cp1251 twice", Misread(kRussian, {{"UTF-8", "cp1251"}, {"UTF-8", "cp1251"}}), "UTF-8", "UTF-8",
         kRussian, "UTF-8 text that had been read as cp1251 (2 steps undone)"},
        {"KOI8-R read as cp1251, then its UTF-8 as cp1251",
         Misread(kRussian, {{"koi8-r", "cp1251"}, {"UTF-8", "cp1251"}}), "UTF-8", "UTF-8", kRussian,
         "koi8-r text that had been read as cp1251, then as UTF-8 read as cp1251 (2 steps undone)"},
        {"the capital I: D0 98 read as cp1251 and saved as cp1251", In(Misread(kCapitalI, {{"UTF-8", "cp1251"}}), "cp1251"),
         "cp1251", "UTF-8", kCapitalI, "UTF-8 text that had been read as cp1251 (1 step undone)"},
        {"the capital I: D0 98 read as cp1251, saved as UTF-8", Misread(kCapitalI, {{"UTF-8", "cp1251"}}), "UTF-8",
         "UTF-8", kCapitalI, "UTF-8 text that had been read as cp1251 (1 step undone)"},
        {"Ukrainian KOI8-U read as DOS 1125, which cp866 reads but for Є and є",
         Misread(kUkrainian, {{"koi8-u", "cp1125"}}), "UTF-8", "UTF-8", kUkrainian,
         "koi8-u text that had been read as cp1125 (1 step undone)"},
        {"German UTF-8 read as cp1252, into UNICODE", Misread(kGerman, {{"UTF-8", "cp1252"}}), "UTF-8", "UNICODE",
         In(kGerman, "UNICODE"), "UTF-8 text that had been read as cp1252 (1 step undone)"},
        {"Italian cp1252 read as DOS 437, one letter a sign", Misread(kItalian, {{"cp1252", "cp437"}}), "UTF-8", "UTF-8",
         kItalian, "cp1252 text that had been read as cp437 (1 step undone)"},
        {"Dutch cp1252 named as DOS 437, one letter a Greek one", In(kDutch, "cp1252"), "cp437", "UTF-8", kDutch,
         "cp1252 text that had been read as cp437 (1 step undone)"},
        {"Dutch cp1252 read as DOS 437, a word of two Greek letters", Misread(kDutchWord, {{"cp1252", "cp437"}}), "UTF-8",
         "UTF-8", kDutchWord, "cp1252 text that had been read as cp437 (1 step undone)"},
        {"Dutch cp1252 read as DOS 437, then its UTF-8 read as cp1252",
         Misread(kDutchWord, {{"cp1252", "cp437"}, {"UTF-8", "cp1252"}}), "UTF-8", "UTF-8", kDutchWord,
         "cp1252 text that had been read as cp437, then as UTF-8 read as cp1252 (2 steps undone)"},
        {"Italian cp1252 read as DOS 437, a Greek letter between words", Misread(kItalianWord, {{"cp1252", "cp437"}}),
         "UTF-8", "UTF-8", kItalianWord, "cp1252 text that had been read as cp437 (1 step undone)"},
        {"Greek cp1253 read as Latin-1, from UNICODE", In(Misread(kGreek, {{"cp1253", "iso-8859-1"}}), "UNICODE"),
         "UNICODE", "iso-8859-7", In(kGreek, "iso-8859-7"), "cp1253 text that had been read as cp1252 (1 step undone)"},
    };
    for (const auto& c : cases) {
        data.Write("in.txt", c.Source);
        const auto result = Run({"-f", c.From, "-t", c.To, "--repair", "--overwrite", "in.txt", "out.txt"});
        EXPECT_EQ(result.ExitCode, 0) << c.What << ": " << result.Err;
        EXPECT_EQ(result.Err, "vkt-convert: in.txt: repaired: " + c.Said + "\n") << c.What;
        EXPECT_EQ(data.Read("out.txt"), c.Expected) << c.What;
    }
}

TEST_F(RepairCommand, ConvertsCleanTextOfEveryFamilyAsWithoutTheOption) {
    const std::vector<std::pair<std::string, std::string>> texts = {
        {kRussian, "cp1251"},
        {"Вчора ввечері ми довго гуляли старим парком біля річки. Листя вже пожовкло, ґанок.\n", "koi8-u"},
        {"Die Bäume am Fluss werden gelb, und über die Brücke gehen die Kinder zur Schule.\n", "cp1252"},
        {"Wczoraj wieczorem długo spacerowaliśmy po starym parku nad rzeką. Liście żółkną.\n", "iso-8859-2"},
        {"Χθες το βράδυ περπατήσαμε πολύ στο παλιό πάρκο δίπλα στο ποτάμι.\n", "cp1253"},
        {"Dün akşam nehrin yanındaki eski parkta uzun uzun yürüdük. Yapraklar sarardı.\n", "cp1254"},
        {"Vakar vakare ilgai vaikščiojome senajame parke prie upės. Lapai jau pageltę.\n", "cp1257"},
        {kRussian, "UTF-8"},
        {"Domani il negozio resterà chiuso per inventario, ci scusiamo con tutti i nostri clienti per il disagio.\n", "cp850"},
        {"AЖ\nB\n", "UNICODE"},  // a letter of another script beside a Latin one is no mis-reading by itself
    };
    for (const auto& [text, set] : texts) {
        data.Write("in.txt", In(text, set));
        const auto result = Run({"-f", set, "-t", "UTF-8", "--repair", "--overwrite", "in.txt", "out.txt"});
        EXPECT_EQ(result.ExitCode, 0) << set << ": " << result.Err;
        EXPECT_EQ(result.Err, "") << set;
        EXPECT_EQ(data.Read("out.txt"), text) << set;
    }
}

// Text in the other languages of the Western pages, and lines of formulas, units and prices,
// whose few signs beyond ASCII other pages read as letters, read from UTF-8, from UNICODE and
// from a page that holds them.
TEST_F(RepairCommand, LeavesOtherLanguagesAndFormulasAsTheyAre) {
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"São Paulo, España\n", "cp1252"},
        {"Ñandú\n", "cp850"},
        {"Å Ø Æ\n", "cp865"},
        {"Ærø\n", "iso-8859-1"},
        {"Smørrebrød og æbleskiver på Østerbro\n", "cp1252"},
        {"Við keyptum appelsínur, melónu og bita af gömlum osti á markaðnum.\n", "iso-8859-1"},
        {"Comprámos laranjas, um melão e um pedaço de queijo da serra na feira.\n", "cp860"},
        {"Vi köpte apelsiner, mogna tomater och en bit lagrad ost på torget.\n", "macroman"},
        {"x² + y² = z²\n", "cp1252"},
        {"Ω ≈ 3 µF\n", "macroman"},
        {"E = mc², α + β = γ\n", "cp1253"},
        {"Größe: 5 µm ± 0,2 µm, ½ Liter\n", "iso-8859-1"},
        {"The 3rd Δ value is 25 °C\n", "cp1253"},
        {"iPhone 15 Pro — лучший\n", "cp1251"},
    };
    for (const auto& [text, page] : lines) {
        for (const auto& set : {std::string("UTF-8"), std::string("UNICODE"), page}) {
            data.Write("in.txt", In(text, set));
            const auto result = Run({"-f", set, "-t", "UTF-8", "--repair", "--overwrite", "in.txt", "out.txt"});
            EXPECT_EQ(result.ExitCode, 0) << text << " from " << set << ": " << result.Err;
            EXPECT_EQ(result.Err, "") << text << " from " << set;
            EXPECT_EQ(data.Read("out.txt"), text) << text << " from " << set;
        }
    }
}

// Clean text that earlier searches changed: headings in capitals, letters of languages the
// model does not know, troff markup beside Greek capitals, short signatures in a DOS page. Each
// comes out unchanged, and --detect proposes no repair for it.
TEST_F(RepairCommand, LeavesCleanTextThatLooksOddAsItIs) {
    const std::string fortunes =
        "Любовь - это когда хочешь переживать с кем-то все четыре времени года.\n"
        "\t\t-- Х.Торри\n"
        "%\n"
        "Не то беда, что ты поляк: Костюшко лях, и я, пожалуй, тоже.\n"
        "\t\tД.И.Фонвизин\n"
        "%\n";
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"CGROUPS ВЕРСИИ 1\n", "UTF-8"},
        {"GERİBİLDİRİM\n", "UTF-8"},
        {"fișierul țintă\n", "UTF-8"},
        {"Српски језик: Ђорђе\n", "UTF-8"},
        {"Қазақ тілі\n", "UTF-8"},
        {"Ĉiuĵaŭde\n", "UTF-8"},
        {"při\n", "UTF-8"},
        {".SH \\fIΕΠΙΛΟΓΗ\\fP\n", "UTF-8"},
        {fortunes, "cp866"},
        {fortunes + fortunes + fortunes, "cp866"},
    };
    for (const auto& [text, set] : texts) {
        data.Write("in.txt", In(text, set));
        auto result = Run({"-f", set, "-t", "UTF-8", "--repair", "--overwrite", "in.txt", "out.txt"});
        EXPECT_EQ(result.ExitCode, 0) << text << result.Err;
        EXPECT_EQ(result.Err, "") << text;
        EXPECT_EQ(data.Read("out.txt"), text);
        result = Run({"-f", set, "-t", set, "--repair", "-i", "in.txt"});
        EXPECT_EQ(data.Read("in.txt"), In(text, set)) << text << result.Err;
        result = Run({"--detect", "in.txt"});
        EXPECT_EQ(result.Out.find("--repair"), std::string::npos) << result.Out;
    }
}

// A page mostly of UTF-8 read as Latin-1 (its Ó a C1 control), beside lines written right:
// every broken line is undone through UTF-8, short headings too, and no step between 8-bit
// pages turns the whole text into something else ("nÃºmero" into "n√∫mero").
TEST_F(RepairCommand, RepairsAPageMostlyOfUtf8ReadAsLatin1LineByLine) {
    const std::string broken =
        ".SH DESCRIPCIÓN\n"
        "es el proceso que recuerda el nuevo propietario. Si después el mismo proceso\n"
        "\\fB\\-\\-cleanup \\ número\\fP\n"
        "Borra los semáforos.\n"
        "envoltorio stat() de libfakeroot primero preguntará a faked por el\n"
        ".SH \"VÉASE ADEMÁS\"\n";
    const std::string clean = "Traducción de Rubén Porras Campo, mañana\n";
    data.Write("page.1", Misread(broken, {{"UTF-8", "iso-8859-1"}}) + clean);
    const auto result = Run({"-f", "UTF-8", "-t", "UTF-8", "--repair", "page.1", "out.1"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "vkt-convert: page.1: repaired 6 lines: UTF-8 text that had been read as iso-8859-1 (1 step undone)\n");
    EXPECT_EQ(data.Read("out.1"), broken + clean);
}

TEST_F(RepairCommand, RepairsOnlyTheBrokenLinesOfAMail) {
    const std::string clean = "Добрый день! Посылаю вам письмо, которое пришло вчера вечером.\n";
    const std::string quoted = "> Привет! Мы приедем в субботу утром, встречайте нас на вокзале.\n";
    const std::string mail = clean + clean + Misread(quoted, {{"UTF-8", "cp1251"}}) + Misread(quoted, {{"UTF-8", "cp1251"}}) +
                             Misread(quoted, {{"UTF-8", "cp1251"}}) + clean;
    data.Write("mail.txt", mail);
    const auto result = Run({"-f", "UTF-8", "-t", "UTF-8", "--repair", "mail.txt", "out.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "vkt-convert: mail.txt: repaired 3 lines: UTF-8 text that had been read as cp1251 (1 step undone)\n");
    EXPECT_EQ(data.Read("out.txt"), clean + clean + quoted + quoted + quoted + clean);
}

TEST_F(RepairCommand, RepairsInEveryMode) {
    const std::string broken = Misread(kRussian, {{"UTF-8", "cp1251"}});
    const std::string said = "repaired: UTF-8 text that had been read as cp1251 (1 step undone)\n";
    data.Write("a.txt", broken);
    data.Write("b.txt", broken);
    auto result = Run({"-f", "UTF-8", "-t", "cp1251", "--repair", "-b", "a.txt", "b.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "vkt-convert: a.txt: " + said + "vkt-convert: b.txt: " + said);
    EXPECT_EQ(data.Read("a.txt"), In(kRussian, "cp1251"));
    EXPECT_EQ(data.Read("a.txt.bak"), broken);

    data.Write("c.txt", broken);
    result = Run({"-f", "UTF-8", "-t", "UTF-8", "--repair", "-i", "c.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(data.Read("c.txt"), kRussian);

    std::filesystem::create_directory(test::FsPath(data.Path("out")));
    result = Run({"-f", "UTF-8", "-t", "koi8-r", "--repair", "-d", "out", "b.txt.bak"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(data.Read("out/b.txt.bak"), In(kRussian, "koi8-r"));

    test::ProcessStreams streams;
    streams.Input = broken;
    result = Run({"-f", "UTF-8", "-t", "UTF-8", "--repair", "-"}, streams);
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, kRussian);
    EXPECT_EQ(result.Err, "vkt-convert: (standard input): " + said);
}

TEST_F(RepairCommand, DetectAddsTheFindingUnderTheRanking) {
    data.Write("clean.txt", In(kRussian, "cp1251"));
    data.Write("broken.txt", In(Misread(kRussian, {{"cp1251", "cp1252"}}), "UNICODE"));
    const auto result = Run({"--detect", "clean.txt", "broken.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    const auto broken = result.Out.find("broken.txt: text, line ends LF\n1\tUNICODE\t");
    ASSERT_NE(broken, std::string::npos) << result.Out;
    EXPECT_EQ(result.Out.substr(0, broken).find("--repair"), std::string::npos) << result.Out;  // not for clean.txt
    EXPECT_TRUE(result.Out.ends_with(
        "\nbroken.txt: --repair would undo: cp1251 text that had been read as cp1252 (1 step undone)\n"))
        << result.Out;
}

}  // namespace
}  // namespace vkt
