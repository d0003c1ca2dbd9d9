// Repairing mis-read text in the window: the preview, the source field's action and the next
// Convert, against a view with no toolkit, with the shipped code tables. The mis-read files are
// made here from the shipped tables, as Windows makes them (an undefined code of a Windows code
// page reads as the C1 control of the same value).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "tests/window/WindowLogicFixture.h"

namespace vkt {
namespace {

// "И" is D0 98 in UTF-8, and Windows-1251 has no 98.
const std::string kOriginal =
    "Иван Петрович, привет! Съешь же ещё этих мягких французских булок, да выпей чаю. "
    "Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства.\r\n";
const std::string kFound = "Mis-read text (written in \u2192 read as): ";

std::u32string FromUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

std::string ToUtf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string ToUtf16WithMark(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (const char32_t c : FromUtf8(utf8)) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// A shipped table: the character of each code beyond ASCII ("0410 C0" lines; 3F for a
// character the page lacks).
class Table {
public:
    explicit Table(const std::string& name) {
        const std::string content = test::ReadWholeFile(std::string(VKT_APPDIR) + "/" + name).value();
        std::size_t at = 0;
        while (at < content.size()) {
            const auto end = std::min(content.find('\n', at), content.size());
            const std::string line = content.substr(at, end - at);
            at = end + 1;
            if (line.size() < 7 || !std::isxdigit(static_cast<unsigned char>(line[0]))) continue;
            const auto character = static_cast<char32_t>(std::stoul(line.substr(0, 4), nullptr, 16));
            const auto code = static_cast<unsigned char>(std::stoul(line.substr(5, 2), nullptr, 16));
            if (code != 0x3F) codes_[character] = code, characters_[code] = character;
        }
    }
    std::string Write(const std::string& utf8) const {
        std::string out;
        for (const char32_t c : FromUtf8(utf8)) out += c < 0x80 ? static_cast<char>(c) : static_cast<char>(codes_.at(c));
        return out;
    }
    // An undefined code reads as the C1 control of its value.
    std::string Read(const std::string& bytes) const {
        std::u32string out;
        for (const char b : bytes) {
            const auto code = static_cast<unsigned char>(b);
            const auto found = characters_.find(code);
            out.push_back(code < 0x80 || found == characters_.end() ? code : found->second);
        }
        return ToUtf8(out);
    }

private:
    std::map<char32_t, unsigned char> codes_;
    std::map<unsigned char, char32_t> characters_;
};

class SourceRepairTest : public test::WindowLogicFixture {
protected:
    void SetUp() override { Install({"cp1251.tab", "koi8-r.tab", "cp866.tab", "cp1252.tab", "de.lng"}); }
    void Start() {
        WindowLogicFixture::Start();
        view.Click(Control::CheckBox2);  // a separate destination
        if (view.IsChecked(Control::CheckBox7)) view.Click(Control::CheckBox7);
    }
    // The source in its set, a destination in another; the tooltip as it reads once looked up.
    std::string Choose(const std::string& file, const std::string& from, const std::string& to) {
        view.Choose(Control::ComboBox1, EntryOf(from));
        view.Choose(Control::ComboBox2, EntryOf(to));
        view.Type(Control::FilenameEdit1, data.Path(file));
        view.Type(Control::FilenameEdit2, data.Path("out.txt"));
        work.RunAll();
        return view.State(Control::FilenameEdit1).ToolTip;
    }

    const Table cp1251{"cp1251.tab"};
    const Table koi8r{"koi8-r.tab"};
};

// Each kind of source the window reads (UTF-8, UNICODE, a table): the preview shows the text
// repaired under what was found; after the action, Convert writes the repaired text in the
// destination set; the Convert after that converts the file as it is again.
TEST_F(SourceRepairTest, TheActionRepairsTheNextConvertIntoTheDestinationSet) {
    const std::string utf8ReadAsCp1251 = cp1251.Read(kOriginal);  // "РвЂ..."
    const struct {
        const char* name;
        std::string bytes;
        const char* from;
        const char* to;
        std::string found;
        std::string repaired;
    } rows[] = {
        {"utf8.txt", utf8ReadAsCp1251, "UTF-8", "<cp1251.tab>", "UTF-8 \u2192 Cyrillic (Windows-1251)", cp1251.Write(kOriginal)},
        {"unicode.txt", ToUtf16WithMark(utf8ReadAsCp1251), "UNICODE", "UTF-8", "UTF-8 \u2192 Cyrillic (Windows-1251)", kOriginal},
        {"table.txt", koi8r.Write(kOriginal), "<cp1251.tab>", "UTF-8", "Cyrillic (KOI8-R) \u2192 Cyrillic (Windows-1251)",
         kOriginal},
    };
    Start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        data.Write(row.name, row.bytes);
        const std::string tip = Choose(row.name, row.from, row.to);
        EXPECT_EQ(tip.substr(0, tip.find('\n')), kFound + row.found);
        EXPECT_TRUE(kOriginal.starts_with(tip.substr(tip.find('\n') + 1, 60))) << tip;

        view.Click(Control::Button1);  // without the action: converted as it is
        const std::string unrepaired = data.Read("out.txt").value_or("");
        EXPECT_NE(unrepaired, row.repaired);

        interaction = {};
        EXPECT_TRUE(view.Press(Key::F5));
        EXPECT_EQ(interaction.Messages,
                  std::vector<std::string>{kFound + row.found + "\n\rThe next Convert repairs the source file."});
        EXPECT_EQ(data.Read(row.name), row.bytes);  // the action itself changes nothing
        view.Click(Control::Button1);
        EXPECT_EQ(data.Read("out.txt"), row.repaired);
        EXPECT_EQ(data.Read(row.name), row.bytes);

        view.Click(Control::Button1);
        EXPECT_EQ(data.Read("out.txt"), unrepaired);
    }
}

// Clean text has no repair: the preview is the file as the set reads it, the action says so and
// Convert converts as always.
TEST_F(SourceRepairTest, CleanTextIsLeftAsItIs) {
    data.Write("clean.txt", kOriginal);
    Start();
    const std::string tip = Choose("clean.txt", "UTF-8", "<cp1251.tab>");
    EXPECT_TRUE(tip.starts_with("Иван Петрович, привет! Съешь же ещё")) << tip;
    logic->MenuActionChosen(MenuAction::RepairSource);
    EXPECT_EQ(interaction.Messages, std::vector<std::string>{"The source file has no mis-read text to repair."});
    view.Click(Control::Button1);
    EXPECT_EQ(data.Read("out.txt"), cp1251.Write(kOriginal));
}

// The repair is for the file and set it was found in: choosing another set or file, or an
// unreadable name, undoes it.
TEST_F(SourceRepairTest, AnotherSetOrFileUndoesTheRepair) {
    data.Write("mis-read.txt", cp1251.Read(kOriginal));
    data.Write("other.txt", cp1251.Read(kOriginal));
    Start();
    Choose("mis-read.txt", "UTF-8", "<cp1251.tab>");
    view.Click(Control::Button1);
    const std::string unrepaired = data.Read("out.txt").value_or("");
    view.Press(Key::F5);
    Choose("mis-read.txt", "<cp866.tab>", "<cp1251.tab>");
    Choose("mis-read.txt", "UTF-8", "<cp1251.tab>");
    view.Click(Control::Button1);
    EXPECT_EQ(data.Read("out.txt"), unrepaired);

    view.Press(Key::F5);
    Choose("other.txt", "UTF-8", "<cp1251.tab>");
    view.Click(Control::Button1);
    EXPECT_EQ(data.Read("out.txt"), unrepaired);

    interaction = {};
    view.Type(Control::FilenameEdit1, data.Path("missing.txt"));
    view.Press(Key::F5);
    EXPECT_EQ(interaction.Messages, std::vector<std::string>{"The source file cannot be read."});
}

// The action and Convert act on the source as it is: with its look-up still running they find
// the repair themselves, and the finding shown for another file is never theirs.
TEST_F(SourceRepairTest, TheActionNeverTakesAFindingForAnotherSource) {
    data.Write("mis-read.txt", cp1251.Read(kOriginal));
    data.Write("clean.txt", kOriginal);
    Start();
    Choose("clean.txt", "UTF-8", "<cp1251.tab>");
    view.Type(Control::FilenameEdit1, data.Path("mis-read.txt"));
    view.Type(Control::FilenameEdit2, data.Path("out.txt"));
    ASSERT_EQ(work.Waiting(), 1u);
    view.Press(Key::F5);
    EXPECT_EQ(interaction.Messages,
              std::vector<std::string>{kFound + "UTF-8 \u2192 Cyrillic (Windows-1251)\n\rThe next Convert repairs the source file."});
    view.Click(Control::Button1);
    EXPECT_EQ(data.Read("out.txt"), cp1251.Write(kOriginal));

    work.RunAll();  // the tooltip shows the repair of mis-read.txt
    view.Press(Key::F5);
    view.Type(Control::FilenameEdit1, data.Path("clean.txt"));
    view.Type(Control::FilenameEdit2, data.Path("out.txt"));
    interaction = {};
    view.Press(Key::F5);
    EXPECT_EQ(interaction.Messages, std::vector<std::string>{"The source file has no mis-read text to repair."});
    view.Click(Control::Button1);
    EXPECT_EQ(data.Read("out.txt"), cp1251.Write(kOriginal));
}

TEST_F(SourceRepairTest, TheTextsFollowTheLanguage) {
    data.Write("mis-read.txt", cp1251.Read(kOriginal));
    programDir.Write("dovo.ini", "[vkt]\nLangFile=de.lng\n");
    Start();
    const std::string tip = Choose("mis-read.txt", "UTF-8", "<cp1251.tab>");
    EXPECT_EQ(tip.substr(0, tip.find('\n')),
              "Falsch gelesener Text (geschrieben in \u2192 gelesen als): UTF-8 \u2192 Cyrillic (Windows-1251)");
    view.Press(Key::F5);
    EXPECT_EQ(interaction.Messages.back(),
              "Falsch gelesener Text (geschrieben in \u2192 gelesen als): UTF-8 \u2192 Cyrillic (Windows-1251)\n\r"
              "Die nächste Konvertierung repariert die Quelldatei.");

    view.Click(Control::Button3);
    view.Choose(Control::ComboBox3, 0);  // English: the finding shown is said again
    view.Click(Control::Button5);
    view.Press(Key::F5);
    EXPECT_EQ(interaction.Messages.back(), kFound + "UTF-8 \u2192 Cyrillic (Windows-1251)\n\rThe next Convert repairs the source file.");
    work.RunAll();
    EXPECT_EQ(view.State(Control::FilenameEdit1).ToolTip.substr(0, kFound.size()), kFound);
}

}  // namespace
}  // namespace vkt
