// The committed digit content: reproducible from the generator, loadable by the game's
// loader, consistent with the digit-field settings, and working on real handwriting. Its
// templates made of recorded handwriting: rebuilt exactly from the data file, a list that does
// not fit the file refused with its line, the pick dropping drawings that another writer's
// drawings of another digit resemble, and kept when the content is made again without the data.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "recognition/assets/DrawInputSettings.h"
#include "recognition/assets/GlyphAssets.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "tools/digit-templates/DigitTemplates.h"
#include "tools/digit-templates/DrawnTemplates.h"
#include "tools/inkmatch/SampleFeeder.h"
#include "tools/inkmatch/Unipen.h"

using namespace Scrivio::InkMatch;

namespace
{

const std::filesystem::path kContent = std::filesystem::path(INKFISH_SOURCE_DIR) / "content";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The game's digit-field settings and the set they name, loaded as the game loads them.
struct GameDigitField
{
    DrawInputSettings settings;
    std::shared_ptr<GlyphSet> set;
};

GameDigitField LoadGameDigitField()
{
    GameDigitField field;
    auto settings = LoadDrawInputSettings(kContent / DigitTemplates::kFieldSettingsFile);
    EXPECT_TRUE(settings) << settings.Error();
    field.settings = settings.Value();
    auto set = field.settings.LoadGlyphSetAsset();
    EXPECT_TRUE(set) << set.Error();
    field.set = set.Value();
    return field;
}

GlyphPtr Number(int digit, std::vector<Vec2> points)
{
    const GlyphPtr glyph = Glyph::CreateGlyph({std::make_shared<Stroke>(std::move(points))}, 0.05f);
    return std::make_shared<GlyphNumberExtension>(glyph->strokes, "d", digit);
}

GlyphPtr One(float lean) { return Number(1, {{lean, 1.0f}, {0.0f, 0.0f}}); }
GlyphPtr Seven(float lean) { return Number(7, {{0.0f, 1.0f}, {0.6f, 1.0f}, {lean, 0.0f}}); }

} // namespace

TEST(DigitContent, CommittedFilesAreWhatTheGeneratorWritesNow)
{
    DigitTemplates::DigitContent content;
    std::string error;
    ASSERT_TRUE(DigitTemplates::MakeDigitContent(kContent, content, error)) << error;
    // A failure here means the shapes changed without regenerating: run digit-templates.
    EXPECT_TRUE(content.glyphFile == ReadText(kContent / DigitTemplates::kGlyphFile))
        << "content/" << DigitTemplates::kGlyphFile << " is stale";
    EXPECT_TRUE(content.glyphSetFile == ReadText(kContent / DigitTemplates::kGlyphSetFile))
        << "content/" << DigitTemplates::kGlyphSetFile << " is stale";
}

TEST(DigitContent, ASelectionFileReadAtRunTimeGivesTheSameContent)
{
    // The tuner's selection file read back is the compiled selection; a line it cannot read is
    // named.
    std::vector<std::pair<std::string, DigitTemplates::WritingStyle>> selection;
    std::string error;
    const auto source = std::filesystem::path(INKFISH_SOURCE_DIR) / "tools/digit-templates/SelectedTemplates.inc";
    ASSERT_TRUE(DigitTemplates::ReadSelectionFile(source, selection, error)) << error;
    EXPECT_EQ(selection.size(), DigitTemplates::SelectedTemplates().size());
    const DigitTemplates::DigitCatalogue catalogue = DigitTemplates::CatalogueOfSelection(selection);
    DigitTemplates::DigitContent content;
    ASSERT_TRUE(DigitTemplates::MakeDigitContent(kContent, content, error, &catalogue)) << error;
    EXPECT_TRUE(content.glyphFile == ReadText(kContent / DigitTemplates::kGlyphFile));
    EXPECT_TRUE(content.glyphSetFile == ReadText(kContent / DigitTemplates::kGlyphSetFile));

    const auto bad = std::filesystem::temp_directory_path() / "inkfish-bad-selection.inc";
    std::ofstream(bad) << "// picked\n{\"zero_round\", 0.00f, 1.00f, 0.00f},\n{\"zero_round\", 0.1f},\n";
    selection.clear();
    EXPECT_FALSE(DigitTemplates::ReadSelectionFile(bad, selection, error));
    EXPECT_EQ(error, bad.string() + ": line 3: expected {\"family\", slant, width, waist},");
    std::filesystem::remove(bad);
}

TEST(DigitContent, WritingIntoAFolderGivesALoadableSetAndAMissingSettingsFileIsNamed)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "digit-templates-test";
    std::filesystem::remove_all(folder);
    DigitTemplates::DigitContent content;
    std::string error;
    EXPECT_FALSE(DigitTemplates::WriteDigitContent(folder, content, error));
    EXPECT_NE(error.find("digit-field.json"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder / DigitTemplates::kGlyphFile));

    std::filesystem::create_directories(folder / "recognition");
    std::ofstream(folder / DigitTemplates::kFieldSettingsFile) << R"({"sampleDistance": 0.1})";
    ASSERT_TRUE(DigitTemplates::WriteDigitContent(folder, content, error)) << error;
    auto set = LoadGlyphSet(folder / DigitTemplates::kGlyphSetFile);
    ASSERT_TRUE(set) << set.Error();
    EXPECT_EQ(set.Value()->Length(), content.templates);
    // Coarser sampling than the game's gives fewer points.
    const GameDigitField game = LoadGameDigitField();
    ASSERT_TRUE(game.set);
    EXPECT_LT((*set.Value())[0]->strokes[0]->Length(), (*game.set)[0]->strokes[0]->Length());
    std::filesystem::remove_all(folder);
}

TEST(DigitContent, EveryTemplateIsANormalisedResampledNumberGlyph)
{
    const GameDigitField game = LoadGameDigitField();
    ASSERT_TRUE(game.set);
    const float sd = game.settings.sampleDistance;
    const float rounding = 2.0f * std::pow(10.0f, -static_cast<float>(DigitTemplates::kCoordinateDecimals));
    std::set<std::string> names;
    std::map<int, std::set<int>> strokeCounts; // digit -> stroke counts it has templates for
    for (const GlyphPtr& glyph : *game.set)
    {
        ASSERT_TRUE(glyph);
        SCOPED_TRACE(glyph->name);
        EXPECT_TRUE(names.insert(glyph->name).second) << "name used twice";
        const auto* number = dynamic_cast<const GlyphNumberExtension*>(glyph.get());
        ASSERT_NE(number, nullptr);
        ASSERT_GE(number->numberRepresentation, 0);
        ASSERT_LE(number->numberRepresentation, 9);
        strokeCounts[number->numberRepresentation].insert(glyph->Length());

        float minX = 1, maxX = -1, minY = 1, maxY = -1;
        for (const StrokePtr& stroke : *glyph)
        {
            ASSERT_GE(stroke->Length(), 2);
            float walked = 0.0f;
            for (int i = 0; i < stroke->Length(); ++i)
            {
                const Vec2 p = (*stroke)[i];
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                // Resampled at the fields' spacing: steps along the curve lie in [sd, 2 sd),
                // so no straight step is longer; corners only shorten a few of them.
                if (i > 0)
                {
                    const float step = Vec2::Distance((*stroke)[i - 1], p);
                    EXPECT_LT(step, 2.0f * sd + rounding);
                    walked += step;
                }
            }
            EXPECT_GT(walked / static_cast<float>(stroke->Length() - 1), 0.9f * sd);
        }
        // Normalised before resampling: inside the unit square about the origin, the larger
        // side 1 up to what resampling cuts off a curve or a corner (less than one step).
        EXPECT_GE(minX, -0.5f - rounding);
        EXPECT_GE(minY, -0.5f - rounding);
        EXPECT_LE(maxX, 0.5f + rounding);
        EXPECT_LE(maxY, 0.5f + rounding);
        EXPECT_GT(std::max(maxX - minX, maxY - minY), 1.0f - sd);
    }
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_TRUE(strokeCounts[digit].count(1)) << "no one-stroke template of " << digit;
    for (int digit : {0, 1, 4, 5, 7, 8, 9})
        EXPECT_TRUE(strokeCounts[digit].count(2)) << "no two-stroke template of " << digit;
}

TEST(DigitContent, TheGameFieldRecognisesEveryTemplateAsItsOwnDigit)
{
    const GameDigitField game = LoadGameDigitField();
    ASSERT_TRUE(game.set);
    GlyphDrawCore field;
    game.settings.ApplyTo(field);
    field.targetGlyphSet = game.set;
    field.Start();
    ASSERT_NE(field.CurrentMethod(), nullptr) << "the settings select no buildable method";
    GlyphMatchPtr best;
    field.OnGlyphCast.AddListener([&](int, GlyphMatchPtr match) { best = std::move(match); });
    for (const GlyphPtr& glyph : *game.set)
    {
        SCOPED_TRACE(glyph->name);
        // A fresh copy of the template's strokes, drawn as a child would have drawn it.
        StrokeArray strokes;
        for (const StrokePtr& s : *glyph)
            strokes.push_back(std::make_shared<Stroke>(s->points));
        best = nullptr;
        ASSERT_TRUE(field.Cast(Glyph::CreateGlyph(strokes, game.settings.sampleDistance)));
        ASSERT_TRUE(best);
        EXPECT_TRUE(best->Valid());
        const auto* number = dynamic_cast<const GlyphNumberExtension*>(best->target.get());
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->numberRepresentation, dynamic_cast<const GlyphNumberExtension&>(*glyph).numberRepresentation);
    }
}

// A guard against a broken set or method on the first 300 drawings (today 99 % top1 and 96.7 %
// read); the figures that matter are measured by `inkmatch eval --game-defaults`.
TEST(DigitContent, RecognisesMostOfTheSharedHandwriting)
{
    const std::filesystem::path data = std::filesystem::path(INKFISH_SHARED_DATA_DIR) / "pendigits-train.unipen";
    if (!std::filesystem::exists(data))
        GTEST_SKIP() << "shared handwriting " << data << " is absent; skipping the smoke check";
    InkMatchTool::UnipenReadResult read = InkMatchTool::ReadUnipenFile(data.string());
    ASSERT_TRUE(read.HasValue()) << read.Error();

    const GameDigitField game = LoadGameDigitField();
    ASSERT_TRUE(game.set);
    GlyphDrawCore field;
    game.settings.ApplyTo(field);
    field.targetGlyphSet = game.set;
    field.objectName = "smoke";
    field.Start();
    GlyphMatchPtr best;
    field.OnGlyphCast.AddListener([&](int, GlyphMatchPtr match) { best = std::move(match); });

    constexpr std::size_t kSamples = 300;
    int correct = 0; // valid and the right digit
    int top1 = 0;    // the best template is the right digit, whatever its cost
    for (std::size_t k = 0; k < kSamples && k < read.Value().size(); ++k)
    {
        best = nullptr;
        field.ClearInput();
        InkMatchTool::FeedSample(field, read.Value()[k]);
        field.Cast();
        const auto* number = best ? dynamic_cast<const GlyphNumberExtension*>(best->target.get()) : nullptr;
        if (number && std::to_string(number->numberRepresentation) == read.Value()[k].label)
        {
            ++top1;
            correct += best->Valid() ? 1 : 0;
        }
    }
    EXPECT_GE(top1, static_cast<int>(kSamples) * 95 / 100);
    EXPECT_GE(correct, static_cast<int>(kSamples) * 92 / 100);
}


TEST(DrawnTemplates, TheGameSetsDrawnTemplatesAreRebuiltExactlyFromTheData)
{
    const std::filesystem::path data = std::filesystem::path(INKFISH_SHARED_DATA_DIR) / "pendigits-train.unipen";
    if (!std::filesystem::exists(data))
        GTEST_SKIP() << "shared handwriting " << data << " is absent; the drawn templates cannot be rebuilt";
    auto settings = LoadDrawInputSettings(kContent / DigitTemplates::kFieldSettingsFile);
    ASSERT_TRUE(settings) << settings.Error();
    const auto& list = DigitTemplates::GameDrawnTemplates();
    ASSERT_FALSE(list.empty());
    GlyphArray drawn;
    std::string error;
    ASSERT_TRUE(DigitTemplates::BuildDrawnTemplates(settings.Value(), data.string(), list, drawn, error)) << error;
    // A failure here means the list or the field's settings changed without regenerating:
    // run digit-templates --data DATA.
    EXPECT_TRUE(DigitTemplates::GlyphFileText(GlyphSet(drawn, "digits")) == ReadText(kContent / DigitTemplates::kDrawnGlyphFile))
        << "content/" << DigitTemplates::kDrawnGlyphFile << " is stale";
}

TEST(DrawnTemplates, AListThatDoesNotFitTheDataIsRefusedWithItsLine)
{
    const auto dir = std::filesystem::temp_directory_path() / "inkfish-drawn-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "one.unipen") << ".SEGMENT DIGIT 0 ? \"1\"\n.COMMENT 1 7 0\n.PEN_DOWN\n10 100\n12 50\n14 0\n.PEN_UP\n";
    std::ofstream(dir / "list.inc") << "// picked\n{0, 7, 1},\n{0, 7},\n";
    std::vector<DigitTemplates::DrawnTemplate> list;
    std::string error;
    EXPECT_FALSE(DigitTemplates::ReadDrawnList(dir / "list.inc", list, error));
    EXPECT_EQ(error, (dir / "list.inc").string() + ": line 3: expected {sample, writer, digit},");

    DrawInputSettings settings;
    GlyphArray drawn;
    ASSERT_TRUE(DigitTemplates::BuildDrawnTemplates(settings, (dir / "one.unipen").string(), {{0, 7, 1}}, drawn, error)) << error;
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->name, "drawn_1_w7_s0");
    EXPECT_EQ(dynamic_cast<const GlyphNumberExtension&>(*drawn[0]).numberRepresentation, 1);
    // Another writer, another digit or a sample past the end: another file than the list's.
    for (const DigitTemplates::DrawnTemplate& wrong : {DigitTemplates::DrawnTemplate{0, 8, 1}, {0, 7, 2}, {1, 7, 1}})
    {
        drawn.clear();
        EXPECT_FALSE(DigitTemplates::BuildDrawnTemplates(settings, (dir / "one.unipen").string(), {wrong}, drawn, error));
        EXPECT_NE(error.find("(another data file?)"), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(DrawnTemplates, ThePickDropsADrawingAnotherDigitResemblesThenKeepsEveryNth)
{
    // Writer 3's "1" is written like a 7: another writer's 7 is its closest drawing. Its own
    // writer's 7 does not count (a writer's drawings always resemble each other).
    const GlyphArray drawings = {One(0.0f),  One(0.05f), Seven(0.1f),
                                 Seven(0.2f), One(0.1f),  Number(1, {{0.0f, 1.0f}, {0.6f, 1.0f}, {0.3f, 0.0f}})};
    const std::vector<int> writers = {1, 2, 1, 3, 3, 3};
    using Picked = std::vector<std::size_t>;
    EXPECT_EQ(DigitTemplates::PickDrawings(drawings, writers, false, 1), (Picked{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(DigitTemplates::PickDrawings(drawings, writers, true, 1), (Picked{0, 1, 2, 3, 4}));
    EXPECT_EQ(DigitTemplates::PickDrawings(drawings, writers, true, 2), (Picked{0, 2, 4}));
    EXPECT_EQ(DigitTemplates::PickDrawings(drawings, writers, false, 4), (Picked{0, 4}));
    // Against authored templates: the 1 written like a 7 is closest to the 7.
    const GlyphSet authored({One(0.0f), Seven(0.2f)}, "digits");
    EXPECT_EQ(DigitTemplates::PickDrawings(drawings, writers, false, 1, &authored), (Picked{0, 1, 2, 3, 4}));
    EXPECT_EQ(DigitTemplates::PickDrawings(drawings, writers, false, 3, &authored), (Picked{0, 3}));
}

TEST(DrawnTemplates, TheContentKeepsItsDrawnTemplatesWhenMadeAgainWithoutTheData)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "digit-templates-drawn-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "recognition");
    std::ofstream(folder / DigitTemplates::kFieldSettingsFile) << R"({"sampleDistance": 0.06})";
    DigitTemplates::DigitContent content;
    std::string error;
    GlyphArray drawn = {std::make_shared<GlyphNumberExtension>(One(0.0f)->strokes, "drawn_1_w1_s0", 1)};
    ASSERT_TRUE(DigitTemplates::WriteDigitContent(folder, content, error, nullptr, &drawn)) << error;
    const int authored = content.templates - 1;
    auto set = LoadGlyphSet(folder / DigitTemplates::kGlyphSetFile);
    ASSERT_TRUE(set) << set.Error();
    ASSERT_EQ(set.Value()->Length(), authored + 1);
    EXPECT_EQ((*set.Value())[authored]->name, "drawn_1_w1_s0");

    const std::string drawnFile = ReadText(folder / DigitTemplates::kDrawnGlyphFile);
    ASSERT_TRUE(DigitTemplates::WriteDigitContent(folder, content, error)) << error;
    EXPECT_EQ(content.templates, authored + 1);
    EXPECT_TRUE(ReadText(folder / DigitTemplates::kDrawnGlyphFile) == drawnFile);

    // None given: the set is the authored one and the drawn file is gone.
    const GlyphArray none;
    ASSERT_TRUE(DigitTemplates::WriteDigitContent(folder, content, error, nullptr, &none)) << error;
    EXPECT_EQ(content.templates, authored);
    EXPECT_FALSE(std::filesystem::exists(folder / DigitTemplates::kDrawnGlyphFile));
    set = LoadGlyphSet(folder / DigitTemplates::kGlyphSetFile);
    ASSERT_TRUE(set) << set.Error();
    EXPECT_EQ(set.Value()->Length(), authored);
    std::filesystem::remove_all(folder);
}
