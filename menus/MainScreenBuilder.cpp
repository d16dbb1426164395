/*
 * Builds the main screen as a tree of objects under the canvas: sea background, title band, one
 * page per tab, lesson list, daily goal panel and tab bar. BuildMainScreen passes one MainScreen
 * struct from step to step, and later steps read what earlier ones stored: the list needs the
 * pages and the MainPanel, the sections need the list's content object, and the tab bar needs the
 * pages. Small helpers place and paint single elements. The code here only creates and wires the
 * components; folding, progress and tab switching are left to them. ShowTab later reveals a tab
 * that starts hidden.
 */
#include "menus/MainScreenBuilder.h"

#include "exams/MathExams.h"
#include "exams/Palette.h"
#include "exams/ScreenParts.h"
#include "exams/internal/ShapeTextures.h"
#include "menus/ButtonSound.h"
#include "menus/FoldButton.h"
#include "menus/FooterMenu.h"
#include "menus/GameSounds.h"
#include "menus/MainPanel.h"
#include "menus/SoundContaner.h"
#include "platform/ui/UI.h"
#include "platform/log/Log.h"
#include "progress/LessonInfoProgressBarGroup.h"
#include "progress/LessonPanel.h"
#include "progress/PanelDailyGoal.h"
#include "progress/PanelDailyGoalBuilder.h"

#include <map>
#include <string_view>

namespace
{
using ScreenParts::AddLabel;

constexpr float kWidth = 1536.0f;
constexpr float kTitleHeight = 300.0f;   // title band at the top
constexpr float kTabBarHeight = 270.0f;  // tab bar at the bottom
constexpr float kListMargin = 70.0f;     // left and right of the lesson list
// 1536 - 2 * 70 = 1396 units. Section cards, headers and the lesson buttons inside them derive
// their widths from it.
constexpr float kListWidth = kWidth - 2.0f * kListMargin;
constexpr float kSectionGap = 40.0f;
constexpr float kHeaderHeight = 300.0f;  // a folded section
constexpr float kLessonHeight = 230.0f;  // one lesson button
constexpr float kLessonGap = 28.0f;
constexpr float kLessonInset = 36.0f;    // lesson buttons inside their section card
constexpr float kTasksBottom = 40.0f;
constexpr float kSectionRadius = 90.0f;

constexpr Color kSeaTop = Color::FromBytes(46, 196, 198);
constexpr Color kSeaBottom = Color::FromBytes(11, 61, 107);
constexpr Color kSectionCard = Color::FromBytes(16, 92, 140);
constexpr Color kLessonCard = Palette::kPaper;
constexpr Color kInk = Palette::kInk;
constexpr Color kWhite = Color::FromBytes(255, 255, 255);
constexpr Color kSun = Palette::kSun;
constexpr Color kCoral = Palette::kCoral;
constexpr Color kBarTrack = Color::FromBytes(214, 232, 240);
constexpr Color kSectionTrack = Color::FromBytes(9, 58, 96);
constexpr Color kTabBar = Color::FromBytes(8, 44, 82);
constexpr Color kTabHighlight = Color::FromBytes(28, 132, 170); // the selected tab, under white words
constexpr Color kSand = Color::FromBytes(246, 222, 170);

GameObject* Box(GameObject* parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size)
{
    GameObject* box = parent->CreateChild(std::move(name));
    RectTransform& t = box->transform();
    // With both anchors at one point, sizeDelta is the full size of the box and does not follow
    // the parent's size.
    t.anchorMin = t.anchorMax = anchor;
    t.pivot = pivot;
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return box;
}

/// A child stretched over its parent, less `bottom` and `top`.
GameObject* Band(GameObject* parent, std::string name, float bottom, float top)
{
    GameObject* band = parent->CreateChild(std::move(name));
    RectTransform& t = band->transform();
    t.anchorMin = Vector2{0.0f, 0.0f};
    t.anchorMax = Vector2{1.0f, 1.0f};
    t.SetOffsetMin(Vector2{0.0f, bottom});
    // The upper offset is measured upward from the parent's top edge, so bringing the band's top
    // down takes a negative value: a `top` of 300 gives -300.
    t.SetOffsetMax(Vector2{0.0f, -top});
    return band;
}

Image* Shape(GameObject* object, ShapeTextures& shapes, Color color, float radius)
{
    Image* image = object->AddComponent<Image>();
    image->color = color;
    // Decoration takes no taps, so that they reach the button graphic behind it. Button faces and
    // hit areas are therefore made without this helper.
    image->raycastTarget = false;
    shapes.RoundedRect(image, radius);
    return image;
}

Image* Picture(GameObject* object, const char* name, Vector2 size)
{
    Image* image = object->AddComponent<Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    // A picture that cannot be set switches its object off; the Image is returned all the same.
    // Callers that need a fallback test activeSelf(), as the play icon and the chevron do.
    if (!ScreenParts::SetPicture(image, name, size, "main screen"))
        object->SetActive(false);
    return image;
}

/// A bar: a rounded track with a horizontal fill from the left.
Image* Bar(GameObject* parent, ShapeTextures& shapes, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
    Color track, Color fill)
{
    // The pivot is at the left middle, so `position` places the bar's left end. A radius of half
    // the height gives round ends: 20 for a bar 40 high.
    GameObject* back = Box(parent, std::move(name), anchor, {0.0f, 0.5f}, position, size);
    Shape(back, shapes, track, size.y * 0.5f);
    Image* bar = Shape(Box(back, "Fill", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, size), shapes, fill, size.y * 0.5f);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Starts empty. The returned fill image is handed on as the progressBar of a LessonPanel or of
    // a section's group.
    bar->fillAmount = 0.0f;
    return bar;
}

/// The emoji on a lesson or section for its kind of task.
const char* TaskEmoji(TaskType type)
{
    switch (type)
    {
    case TaskType::Addition:
        return "\xE2\x9E\x95"; // ➕
    case TaskType::Subtraction:
        return "\xE2\x9E\x96"; // ➖
    case TaskType::Multiplication:
        return "\xE2\x9C\x96\xEF\xB8\x8F"; // ✖️
    case TaskType::Division:
        return "\xE2\x9E\x97"; // ➗
    // Any kind without a sign of its own, EarlyMath among them, gets the number emoji.
    default:
        return "\xF0\x9F\x94\xA2"; // 🔢
    }
}

/// The colour of a lesson's picture disc, by kind of task.
Color TaskColor(TaskType type)
{
    // Splits the kinds exactly as TaskEmoji does, so a kind added to one switch belongs in the
    // other too.
    switch (type)
    {
    case TaskType::Addition:
        return Color::FromBytes(255, 176, 59);
    case TaskType::Subtraction:
        return Color::FromBytes(94, 196, 120);
    case TaskType::Multiplication:
        return Color::FromBytes(120, 144, 255);
    case TaskType::Division:
        return Color::FromBytes(230, 110, 170);
    default:
        return Color::FromBytes(64, 190, 210);
    }
}

/// The picture that stands for a section: its first lesson's kind of task; counting (a first
/// exam on a page of figures) is a fish to count.
const char* SectionEmoji(const std::vector<const LessonDefinition*>& lessons)
{
    // front() below needs at least one lesson; a section without lessons shows the number emoji.
    if (lessons.empty())
        return TaskEmoji(TaskType::EarlyMath);
    const LessonDefinition& first = *lessons.front();
    // The emptiness test has to come first, because front() on an empty vector is undefined. A
    // lesson without exams falls back to the emoji of its taskType.
    const bool counting = !first.exams.empty()
        && (first.exams.front()->layoutType == LayoutType::Figures
            || first.exams.front()->layoutType == LayoutType::FiguresTapNumber
            || first.exams.front()->layoutType == LayoutType::CountAndWriteLayout);
    return counting ? "\xF0\x9F\x90\xA0" : TaskEmoji(first.taskType); // 🐠
}

// Builds one lesson card. The whole card is the button: its own Image is the tap target, while the
// icon disc, the play disc and the bar let taps through. The play disc is thus only a picture and
// has no Button of its own.
LessonPanel* BuildLessonButton(GameObject* tasks, ShapeTextures& shapes, const LessonDefinition& definition,
    MathExams* exams, GameObject* examScreen, SoundContaner* tapSound)
{
    constexpr float kWidthInside = kListWidth - 2.0f * kLessonInset;
    GameObject* object = tasks->CreateChild("Lesson " + definition.uniqueId);
    object->transform().sizeDelta = Vector2{kWidthInside, kLessonHeight};
    Image* face = object->AddComponent<Image>();
    face->color = kLessonCard;
    shapes.RoundedRect(face, 70.0f);

    auto* lesson = object->AddComponent<LessonPanel>();
    lesson->ApplyDefinition(definition);

    GameObject* disc = Box(object, "Icon", {0.0f, 0.5f}, {0.5f, 0.5f}, {125.0f, 0.0f}, {160.0f, 160.0f});
    Shape(disc, shapes, TaskColor(definition.taskType), 80.0f);
    AddLabel(disc, TaskEmoji(definition.taskType), 96, TextAnchor::MiddleCenter, kWhite);

    constexpr float kTextLeft = 240.0f;
    // 1324 - 240 - 230 = 854 units. The 230 on the right hold the play disc, which is 160 wide and
    // centred 115 from the edge, leaving 35 on either side of it.
    constexpr float kTextWidth = kWidthInside - kTextLeft - 230.0f;
    AddLabel(Box(object, "Title", {0.0f, 0.5f}, {0.0f, 0.5f}, {kTextLeft, 38.0f}, {kTextWidth, 110.0f}),
        definition.title, 72, TextAnchor::MiddleLeft, kInk);
    Image* bar = Bar(object, shapes, "Progress", {0.0f, 0.5f}, {kTextLeft, -58.0f}, {kTextWidth, 40.0f}, kBarTrack, kSun);

    GameObject* play = Box(object, "Play", {1.0f, 0.5f}, {0.5f, 0.5f}, {-115.0f, 0.0f}, {160.0f, 160.0f});
    Shape(play, shapes, kCoral, 80.0f);
    Image* playIcon = Picture(Box(play, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 160.0f}),
        "pictures/ui/icon-play", {160.0f, 160.0f});
    // Without the icon picture its object is inactive, and a child of it would not show either, so
    // the glyph goes on the disc itself.
    if (!playIcon->gameObject()->activeSelf())
        AddLabel(Box(play, "Glyph", {0.5f, 0.5f}, {0.5f, 0.5f}, {8.0f, 0.0f}, {160.0f, 160.0f}), "\xE2\x96\xB6", 90,
            TextAnchor::MiddleCenter, kWhite);

    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    object->AddComponent<ButtonSound>()->soundContainer = tapSound;
    lesson->startButton = button;
    lesson->mathExams = exams;
    lesson->panelToShow = examScreen;
    lesson->progressBar = bar;
    return lesson;
}

// Builds one section in its folded state. Its children are a zero-size Top marker, the Tasks
// container with the card and the lesson buttons, and the Header that lies over the top of Tasks.
// Only Tasks takes part in the section's column layout; the other two are marked as ignored.
// screen.lessonContent and screen.mainPanel must be set before the call.
void BuildSection(MainScreen& screen, ShapeTextures& shapes, const std::string& id, const std::string& title,
    const std::vector<const LessonDefinition*>& lessons, MathExams* exams, GameObject* examScreen, SoundContaner* tap)
{
    GameObject* section = screen.lessonContent->CreateChild("Section " + id);
    const int count = static_cast<int>(lessons.size());
    // Three lessons give 300 + 3 * 230 + 2 * 28 + 40 = 1086. The max keeps an empty section from
    // subtracting a gap: it comes to 300 + 40 = 340.
    const float expanded = kHeaderHeight + static_cast<float>(count) * kLessonHeight
        + static_cast<float>(std::max(0, count - 1)) * kLessonGap + kTasksBottom;
    section->transform().sizeDelta = Vector2{kListWidth, kHeaderHeight};
    auto* column = section->AddComponent<VerticalLayoutGroup>();
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    section->AddComponent<ContentSizeFitter>();
    // While the section grows or shrinks, the mask cuts off what lies below its height.
    section->AddComponent<RectMask2D>();
    GameObject* top = Box(section, "Top", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    top->AddComponent<LayoutElement>()->ignore = true;

    // The lessons lie on a card of the unfolded size that reaches up under the header, so that
    // header and card make one shape when open; folded, the header's own card is the section.
    GameObject* tasks = section->CreateChild("Tasks");
    tasks->transform().sizeDelta = Vector2{kListWidth, expanded};
    GameObject* card = Box(tasks, "Card", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {kListWidth, expanded});
    // Without this the column would lay out the card as if it were the first lesson and push the
    // buttons down below it.
    card->AddComponent<LayoutElement>()->ignore = true;
    Shape(card, shapes, kSectionCard, kSectionRadius);
    auto* taskColumn = tasks->AddComponent<VerticalLayoutGroup>();
    // The top padding equals the header's height, so the first lesson starts just below the
    // header. Padding, lesson heights and spacing add up to `expanded`; a change to one of them
    // has to be made in that sum as well, or the card and the unfolded size no longer match the
    // lessons.
    taskColumn->padding = RectOffset{kLessonInset, kLessonInset, kHeaderHeight, kTasksBottom};
    taskColumn->spacing = kLessonGap;
    taskColumn->childControlHeight = false;
    taskColumn->childForceExpandHeight = false;
    tasks->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (const LessonDefinition* definition : lessons)
        screen.lessons.push_back(BuildLessonButton(tasks, shapes, *definition, exams, examScreen, tap));

    // The header is the fold button: a picture, the title, the count and bar of played lessons.
    GameObject* header = Box(section, "Header", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {kListWidth, kHeaderHeight});
    // Kept out of the column, which would otherwise stack the header with Tasks instead of leaving
    // it over the top of the card.
    header->AddComponent<LayoutElement>()->ignore = true;
    Image* hit = header->AddComponent<Image>();
    hit->color = kSectionCard;
    shapes.RoundedRect(hit, kSectionRadius);
    auto* foldButton = header->AddComponent<Button>();
    foldButton->targetGraphic = hit;
    header->AddComponent<ButtonSound>()->soundContainer = tap;

    GameObject* disc = Box(header, "Icon", {0.0f, 0.5f}, {0.5f, 0.5f}, {150.0f, 0.0f}, {200.0f, 200.0f});
    Shape(disc, shapes, kSun, 100.0f);
    AddLabel(disc, SectionEmoji(lessons), 120, TextAnchor::MiddleCenter, kWhite);
    constexpr float kTextLeft = 290.0f;
    // 1396 - 290 - 430 = 676 units. In the lower row the count spans 290 to 670, the bar 690 to
    // 966 and the star 1016 to 1136. The title in the upper row runs on to 1126, short of the
    // chevron disc, which begins at 1171.
    constexpr float kTextWidth = kListWidth - kTextLeft - 430.0f;
    AddLabel(Box(header, "Title", {0.0f, 0.5f}, {0.0f, 0.5f}, {kTextLeft, 55.0f}, {kTextWidth + 160.0f, 120.0f}), title,
        84, TextAnchor::MiddleLeft, kWhite);
    Text* progressText = AddLabel(Box(header, "Count", {0.0f, 0.5f}, {0.0f, 0.5f}, {kTextLeft, -55.0f}, {380.0f, 90.0f}),
        LessonInfoProgressBarGroup::ProgressText(0, count), 60, TextAnchor::MiddleLeft, kSand);
    Image* bar = Bar(header, shapes, "Progress", {0.0f, 0.5f}, {kTextLeft + 400.0f, -55.0f}, {kTextWidth - 400.0f, 40.0f},
        kSectionTrack, kSun);
    Image* star = Picture(Box(header, "Star", {1.0f, 0.5f}, {0.5f, 0.5f}, {-320.0f, -55.0f}, {120.0f, 120.0f}),
        "pictures/ui/star-full", {120.0f, 120.0f});
    GameObject* chevron = Box(header, "Chevron", {1.0f, 0.5f}, {0.5f, 0.5f}, {-140.0f, 0.0f}, {170.0f, 170.0f});
    Shape(chevron, shapes, kCoral, 85.0f);
    GameObject* arrow = Box(chevron, "Arrow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    // Without the picture the fold button gets a null arrow, and the plain disc remains as the
    // sign.
    if (!Picture(arrow, "pictures/ui/chevron-down", {120.0f, 120.0f})->gameObject()->activeSelf())
        arrow = nullptr;

    auto* group = section->AddComponent<LessonInfoProgressBarGroup>();
    group->tasksContainer = tasks;
    group->progressBar = bar;
    group->star = star;
    group->progressText = progressText;
    // Each section appends one group here and one fold button below, so sectionGroups and sections
    // hold the same section at the same index.
    screen.sectionGroups.push_back(group);

    auto* fold = section->AddComponent<FoldButton>();
    fold->foldButton = foldButton;
    fold->verticalLayoutGroup = column;
    fold->mainPanel = screen.mainPanel;
    fold->tasksContainer = tasks;
    fold->taskPanel = section;
    fold->mainContent = screen.lessonContent;
    // Both sizes are heights of the whole section, header included: 1086 and 300 for a section of
    // three lessons.
    fold->expandedSize = expanded;
    fold->foldedSize = kHeaderHeight;
    fold->topAnchor = top;
    fold->arrow = arrow;
    screen.sections.push_back(fold);
}

// Builds the scroll view on the lessons page and fills it with one section per distinct id. The
// view's content object is stored in `screen` before the sections are made, because BuildSection
// adds its objects to screen.lessonContent.
void BuildLessonList(MainScreen& screen, ShapeTextures& shapes, const LessonCatalog& catalog, MathExams* exams,
    GameObject* examScreen, SoundContaner* tap)
{
    GameObject* page = screen.pages[MainScreen::kLessonsTab];
    GameObject* view = page->CreateChild("Lessons");
    RectTransform& vt = view->transform();
    vt.anchorMin = Vector2{0.0f, 0.0f};
    vt.anchorMax = Vector2{1.0f, 1.0f};
    vt.SetOffsetMin(Vector2{kListMargin, 0.0f});
    vt.SetOffsetMax(Vector2{-kListMargin, 0.0f});
    Image* viewImage = view->AddComponent<Image>();
    // Invisible, yet it still receives the finger, so a drag can also begin in the gaps between
    // the sections.
    viewImage->color = kWhite.WithAlpha(0.0f);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    MainPanel* panel = screen.mainPanel;
    // The listeners outlive this call, so they capture the panel pointer by value and not
    // `screen`, which refers to a local struct of BuildMainScreen.
    scroll->onBeginDrag.AddListener([panel] { panel->SetDraggingState(true); });
    scroll->onEndDrag.AddListener([panel] { panel->SetDraggingState(false); });

    GameObject* content = view->CreateChild("Content");
    RectTransform& ct = content->transform();
    // Anchored and pivoted at the top edge, so the content grows downward when a section unfolds
    // and its top stays in place. The zero width in sizeDelta gives it the full width of the view.
    ct.anchorMin = Vector2{0.0f, 1.0f};
    ct.anchorMax = Vector2{1.0f, 1.0f};
    ct.pivot = Vector2{0.5f, 1.0f};
    ct.anchoredPosition = Vector2{0.0f, 0.0f};
    ct.sizeDelta = Vector2{0.0f, 0.0f};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = kSectionGap;
    column->padding = RectOffset{0.0f, 0.0f, 30.0f, 40.0f};
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    // The height follows the sections, their gaps and the padding, so the scroll range changes as
    // sections fold and unfold.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    screen.lessonList = view;
    screen.lessonContent = content;

    // Sections in catalogue order; a repeated id joins the first section of that id.
    std::vector<std::string> order;
    // The map sorts by id, so `order` keeps the catalogue's order beside it. The lesson pointers
    // are read after the loop has ended, so Sections() has to give access to lessons that live on
    // in the catalogue, not to a temporary copy.
    std::map<std::string, std::pair<std::string, std::vector<const LessonDefinition*>>> byId;
    for (const SectionDefinition& section : catalog.Sections())
    {
        // For a repeated id try_emplace leaves the entry as it is, so the first title stays and
        // the later one is dropped. Sections a, b, a give the order a, b, with the lessons of the
        // second a after those of the first.
        auto [entry, added] = byId.try_emplace(section.id, section.title, std::vector<const LessonDefinition*>{});
        if (added)
            order.push_back(section.id);
        else
            Log::Warning("main screen: section id \"" + section.id + "\" repeats; its lessons join the first \""
                + section.id + "\" section");
        for (const LessonDefinition& lesson : section.lessons)
            entry->second.second.push_back(&lesson);
    }
    // Every id in `order` already has its entry, so operator[] never inserts an empty one here.
    for (const std::string& id : order)
        BuildSection(screen, shapes, id, byId[id].first, byId[id].second, exams, examScreen, tap);
    // Appears only for a catalogue without sections; a section without lessons still gets its
    // header.
    if (order.empty())
        AddLabel(Box(page, "No Lessons", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1300.0f, 300.0f}),
            "No lessons found", 80, TextAnchor::MiddleCenter, kWhite);
}

// Builds the tabs and ties each one to the page of the same index. The pages must exist by now,
// because the footer categories store pointers to them.
void BuildTabBar(MainScreen& screen, ShapeTextures& shapes, SoundContaner* tap)
{
    GameObject* bar = Box(screen.root, "Tab Bar", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {kWidth, kTabBarHeight});
    RectTransform& bt = bar->transform();
    // Replaces the fixed width of 1536 given to Box with anchors along the whole bottom edge, so
    // that the bar also fills a canvas of another width.
    bt.anchorMin = Vector2{0.0f, 0.0f};
    bt.anchorMax = Vector2{1.0f, 0.0f};
    bt.sizeDelta = Vector2{0.0f, kTabBarHeight};
    Image* back = bar->AddComponent<Image>();
    back->color = kTabBar;
    auto* row = bar->AddComponent<HorizontalLayoutGroup>();
    row->padding = RectOffset{30.0f, 30.0f, 20.0f, 20.0f};
    row->spacing = 16.0f; // six tabs of about 230 units each
    screen.footer = bar->AddComponent<FooterMenu>();

    struct Tab
    {
        const char* name;
        const char* emoji;
        const char* word;
    };
    // Row i belongs to page i and to tabButtons[i], so the order has to agree with the MainScreen
    // tab constants and with kPageNames. `name` only names the object, while `word` is what the
    // screen shows: "Tab Settings" reads "Grown-ups".
    constexpr std::array<Tab, MainScreen::kTabCount> kTabs = {{
        {"Lessons", "\xF0\x9F\x93\x9A", "Lessons"},      // 📚
        {"Goal", "\xF0\x9F\x8E\xAF", "Goal"},            // 🎯
        {"Progress", "\xF0\x9F\x8F\x86", "Progress"},    // 🏆
        {"Settings", "\xE2\x9A\x99\xEF\xB8\x8F", "Grown-ups"}, // ⚙️
        {"Pets", "\xF0\x9F\x90\xA0", "Aquarium"},        // 🐠
        {"Brushes", "\xF0\x9F\x96\x8C\xEF\xB8\x8F", "Brushes"}, // 🖌️
    }};
    for (int i = 0; i < MainScreen::kTabCount; ++i)
    {
        const Tab& tab = kTabs[static_cast<std::size_t>(i)];
        GameObject* object = bar->CreateChild(std::string("Tab ") + tab.name);
        Image* hit = object->AddComponent<Image>();
        // An invisible hit area makes the whole cell react to a tap, not just the icon and the
        // word.
        hit->color = kWhite.WithAlpha(0.0f);
        auto* button = object->AddComponent<Button>();
        button->targetGraphic = hit;
        object->AddComponent<ButtonSound>()->soundContainer = tap;
        // Made before the icon and the word so that it lies behind them. The footer receives it as
        // the tab's activeState.
        Image* highlight = Shape(Box(object, "Highlight", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 230.0f}),
            shapes, kTabHighlight, 60.0f);
        AddLabel(Box(object, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 32.0f}, {160.0f, 140.0f}), tab.emoji, 104,
            TextAnchor::MiddleCenter, kWhite);
        AddLabel(Box(object, "Word", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -72.0f}, {230.0f, 70.0f}), tab.word, 44,
            TextAnchor::MiddleCenter, kWhite);
        FooterCategory category;
        category.button = button;
        category.activeState = highlight;
        category.index = i;
        category.toEnable.emplace_back(screen.pages[static_cast<std::size_t>(i)]);
        screen.footer->footerCategories.push_back(std::move(category));
        screen.tabButtons[static_cast<std::size_t>(i)] = button;
    }
    // The progress, settings and brushes pages are filled by their own builders (ShowTab).
    screen.tabButtons[MainScreen::kProgressTab]->gameObject()->SetActive(false);
    screen.tabButtons[MainScreen::kSettingsTab]->gameObject()->SetActive(false);
    screen.tabButtons[MainScreen::kBrushesTab]->gameObject()->SetActive(false);
}
} // namespace

MainScreen BuildMainScreen(GameObject* canvas, ShapeTextures& shapes, const LessonCatalog& catalog, MathExams* exams,
    GameObject* examScreen)
{
    MainScreen screen;
    screen.root = canvas->CreateChild("Main Screen");
    screen.root->transform().StretchToParent();
    // Set before the list is built, because the drag listeners and the fold buttons take this
    // pointer.
    screen.mainPanel = screen.root->AddComponent<MainPanel>();
    GameObject* seaObject = screen.root->CreateChild("Sea");
    // The sea is the root's first child, so the title, pages and tab bar made later are drawn over
    // it.
    seaObject->transform().StretchToParent();
    Image* sea = seaObject->AddComponent<Image>();
    sea->raycastTarget = false;
    shapes.VerticalGradient(sea, kSeaBottom, kSeaTop);

    GameObject* title = Box(screen.root, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {kWidth, kTitleHeight});
    Picture(Box(title, "Mascot", {0.0f, 0.5f}, {0.5f, 0.5f}, {170.0f, -10.0f}, {240.0f, 240.0f}),
        "pictures/mascot/octopus-happy", {240.0f, 240.0f});
    AddLabel(Box(title, "Name", {0.0f, 0.5f}, {0.0f, 0.5f}, {310.0f, 0.0f}, {780.0f, 200.0f}), "Inkfish Math", 112,
        TextAnchor::MiddleLeft, kWhite);

    // The tap sound lives beside the screen: a lesson button's tap hides the screen at once
    // (the exam screen covers it), which must not cut its own sound.
    SoundContaner* tap = SoundContaner::AddTo(*canvas->CreateChild("Main Screen Sounds"),
        std::array<std::string_view, 1>{GameSounds::kButtonTap});
    for (int i = 0; i < MainScreen::kTabCount; ++i)
    {
        static constexpr std::array<const char*, MainScreen::kTabCount> kPageNames = {
            "Lessons Page", "Goal Page", "Progress Page", "Settings Page", "Pets Page", "Brushes Page"};
        // Each page ends 270 above the bottom and 300 below the top, clear of the tab bar and the
        // title. The pages share this one area, and each is listed in its tab's toEnable.
        screen.pages[static_cast<std::size_t>(i)] =
            Band(screen.root, kPageNames[static_cast<std::size_t>(i)], kTabBarHeight, kTitleHeight);
    }
    // The aquarium of the pets screen, which will swim here later: for now its sea.
    GameObject* aquarium = screen.pages[MainScreen::kPetsTab]->CreateChild("Aquarium");
    aquarium->transform().StretchToParent();
    Image* water = aquarium->AddComponent<Image>();
    // The size comes to 1536 x 2048. Without the picture the page shows a plain sea colour.
    if (!ScreenParts::SetPicture(water, "pictures/backgrounds/sea", {kWidth, kWidth * 4.0f / 3.0f}, "main screen"))
        water->color = kSeaBottom;

    BuildLessonList(screen, shapes, catalog, exams, examScreen, tap);
    screen.dailyGoal = BuildPanelDailyGoal(screen.pages[MainScreen::kGoalTab], shapes, screen.root);
    // Sets screen.footer, which the close listener below needs, so the listener can be added only
    // after this call.
    BuildTabBar(screen, shapes, tap);
    // Closing the goal page (goal reached) goes back to the lessons.
    FooterMenu* footer = screen.footer;
    // The goal panel may come without a close button, and then nothing is bound. The listener
    // holds the footer pointer and not `screen`, which is local to this function.
    if (Button* close = screen.dailyGoal->closeButton.get())
        close->onClick.AddListener([footer] { footer->ToggleCategory(MainScreen::kLessonsTab); });
    return screen;
}

// Makes the button of a hidden tab visible; it does not switch to the tab's page. An index outside
// the tabs or an empty button entry is ignored, and the range test has to come first because it
// guards the array access.
void ShowTab(MainScreen& screen, int index)
{
    if (index >= 0 && index < MainScreen::kTabCount && screen.tabButtons[static_cast<std::size_t>(index)])
        screen.tabButtons[static_cast<std::size_t>(index)]->gameObject()->SetActive(true);
}
