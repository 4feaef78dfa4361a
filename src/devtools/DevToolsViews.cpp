// Sizes and positions are units of the 1080 x 1920 reference canvas.
#include "devtools/DevToolsViews.h"

#include "common/DontDestroyOnLoadObject.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace ViewKit;
using Varnholt::BugItemView;
using Varnholt::PostBugManager;

namespace {

// ---- Look.

constexpr Color SHADE{0.05f, 0.04f, 0.1f, 0.94f};
// White at 12 percent opacity, so text fields and toggle boxes appear as lighter patches on the
// dark shade.
constexpr Color FIELD{1, 1, 1, 0.12f};
constexpr Color TEXT{0.95f, 0.95f, 1, 1};
constexpr Color HINT{0.7f, 0.7f, 0.8f, 1};
constexpr Color CHECK{0.45f, 0.9f, 0.55f, 1};
constexpr Vector2 TAB_BUTTON{280, 110};
constexpr Vector2 BUTTON{320, 120};  // the state tab's
constexpr Vector2 CONTENT_SIZE{1000, 1560};
constexpr int FONT = 38;
const char* const BUTTON_ART = "art/button_blue.svg";
// The order must match the order in which BuildDevTools creates the tabs, because button i opens
// child i of the content.
const char* const TAB_NAMES[] = {"State", "Bug report", "Log"};

// ---- Parts.

// A rectangle of plain colour that takes taps, so nothing below it reacts.
Image* Panel(GameObject* g, Color color) {
    auto* img = g->AddComponent<Image>("");
    img->color = color;
    return img;
}

// Starts empty, since AdminTool and TextField fill it later. Upper-left alignment with wrapping
// lets text of several lines grow downwards from a fixed top edge.
Text* TopLeftLabel(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, int fontSize = FONT) {
    Text* t = Label(parent, name, "", fontSize, TEXT, size, pos);
    t->alignment = TextAnchor::UpperLeft;
    t->wrap = true;
    return t;
}

Button* CaptionButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 size, Vector2 pos) {
    ButtonParts b = PressButton(parent, name, Art(BUTTON_ART), size, pos);
    Label(b.object, "Caption", caption, FONT, TEXT, size, {0, 0}, true);
    return b.button;
}

TextField* Field(GameObject* parent, const std::string& name, const std::string& hint, Vector2 size, Vector2 pos) {
    GameObject* g = Node(parent, name, size, pos);
    Panel(g, FIELD);
    auto* field = g->AddComponent<TextField>();
    // Leaves a margin of 15 units at the sides and 10 above and below: a 600 x 110 field gets a
    // 570 x 90 label.
    Text* label = TopLeftLabel(g, "Text", {size.x - 30, size.y - 20}, {0, 0});
    label->color = HINT;
    field->label = label;
    field->placeholder = hint;
    // Comes last, when label and placeholder are set, so the field can show its hint from the
    // start.
    field->SetText("");
    return field;
}

// ---- Tabs.

GameObject* BuildStateTab(GameObject* content, AdminTool* tool) {
    GameObject* tab = Node(content, "StateTab", CONTENT_SIZE);
    tool->txtRemoteData = TopLeftLabel(tab, "RemoteData", {940, 200}, {0, 640});
    tool->txtDiffControl = TopLeftLabel(tab, "DiffControl", {940, 200}, {0, 420});
    tool->txtDiffInfo = TopLeftLabel(tab, "DiffInfo", {940, 480}, {0, 60});
    tool->inputAppVersion = Field(tab, "AppVersion", "App version", {600, 110}, {-170, -300});
    Button* check = CaptionButton(tab, "CheckVersion", "Check", BUTTON, {330, -300});
    check->onClick.Subscribe([tool] { tool->CheckUpdateVersion(); });
    tool->txtStatus = TopLeftLabel(tab, "Status", {940, 300}, {0, -560}, 32);
    return tab;
}

GameObject* BuildBugTab(GameObject* content, AdminTool* tool) {
    GameObject* tab = Node(content, "BugTab", CONTENT_SIZE);
    auto* form = tab->AddComponent<PostBugManager>();
    form->titleInputfield = Field(tab, "Title", "Title", {940, 110}, {0, 700});
    form->desscripInputfield = Field(tab, "Description", "Description", {940, 260}, {0, 500});

    GameObject* rows = Node(tab, "Rows", {940, 800}, {0, -10});
    // With the pivot on its top edge the box hangs down from y = 340 to -460. The eight default
    // categories, 96 units apart, need 768 of its 800 units.
    rows->transform()->pivot = {0.5f, 1};
    rows->transform()->anchoredPosition = {0, 340};
    form->rowParent = rows;
    // The row template the pool copies; itself never shown.
    GameObject* row = Node(rows, "BugItem", {940, form->rowHeight - 10});
    // Anchor and pivot both sit at the top centre, so a row's offset is measured from the parent's
    // top edge.
    row->transform()->anchorMin = row->transform()->anchorMax = {0.5f, 1};
    row->transform()->pivot = {0.5f, 1};
    auto* item = row->AddComponent<BugItemView>();
    GameObject* box = Node(row, "Toggle", {72, 72}, {-420, 0});
    Panel(box, FIELD);
    auto* toggle = box->AddComponent<Toggle>();
    GameObject* mark = Node(box, "Checkmark", {44, 44});
    mark->AddComponent<Image>("")->color = CHECK;
    // The mark lies over the box, so it has to let taps through to the image that belongs to the
    // toggle.
    mark->GetComponent<Image>()->raycastTarget = false;
    toggle->checkmark = mark;
    item->toggle = toggle;
    Text* label = Label(row, "Label", "", FONT, TEXT, {800, 80}, {60, 0});
    label->alignment = TextAnchor::MiddleLeft;
    item->txtLabel = label;
    row->SetActive(false);
    form->rowTemplate = item;

    form->btnCanCel = CaptionButton(tab, "Cancel", "Cancel", {280, 120}, {-330, -700});
    form->btnShareBug = CaptionButton(tab, "Share", "Capture & share", {380, 120}, {20, -700});
    form->btnClose = CaptionButton(tab, "Close", "Close", {240, 120}, {360, -700});
    // Must be set before the root is activated, because Awake hooks the share callback into the
    // form.
    tool->bugForm = form;
    return tab;
}

GameObject* BuildLogTab(GameObject* content, AdminTool* tool) {
    GameObject* tab = Node(content, "LogTab", CONTENT_SIZE);
    tool->txtLog = TopLeftLabel(tab, "Log", {960, 1500}, {0, 0}, 24);
    return tab;
}

}  // namespace

AdminTool* BuildDevTools(Scene& scene, AdminTool::Services services) {
    GameObject* root = scene.CreateGameObject("DevTools");
    root->SetActive(false);  // wired first, woken once whole
    root->AddComponent<DontDestroyOnLoadObject>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->overrideSorting = true;
    canvas->sortingOrder = AdminTool::SORTING_ORDER;
    auto* tool = root->AddComponent<AdminTool>(std::move(services));

    GameObject* panel = Cover(root, "AdminPanel");
    Panel(panel, SHADE);
    tool->adminPanel = panel;

    GameObject* header = Node(panel, "Tabs", {1080, 130}, {0, 880});
    for (int i = 0; i < 3; ++i) {
        // The centres fall at -390, -90 and 210, which leaves 20 units between the 280-wide
        // buttons. The last one ends at 350, clear of the close button that starts at 385.
        Button* b = CaptionButton(header, std::string("Tab") + std::to_string(i), TAB_NAMES[i], TAB_BUTTON,
                                  {-390.0f + 300.0f * static_cast<float>(i), 0});
        // The index is captured by value, so each button keeps its own. The log view is refilled
        // on every tab click, since lines may have arrived after it was last filled.
        b->onClick.Subscribe([tool, i] {
            tool->OpenTab(i);
            tool->RefreshLogView();
        });
    }
    Button* close = CaptionButton(header, "ClosePanel", "X", {110, 110}, {440, 0});
    // The button can be tapped only while the panel is shown, so the toggle acts as a close here.
    close->onClick.Subscribe([tool] { tool->TogglePanel(); });

    GameObject* content = Node(panel, "Content", CONTENT_SIZE, {0, -80});
    tool->contentPanel = content;
    // Creation order gives the tab indices: state 0, bug report 1, log 2. Only the first stays
    // active, to agree with curOpenContent; OpenTab hides just the tab recorded there, so a second
    // active one would stay visible behind the chosen tab.
    BuildStateTab(content, tool);
    BuildBugTab(content, tool)->SetActive(false);
    BuildLogTab(content, tool)->SetActive(false);
    tool->curOpenContent = 0;

    // Awake can now hide the panel and hook the form. Activated before the references were set, it
    // would skip both without a message.
    root->SetActive(true);
    return tool;
}

}  // namespace Brackle::Quillory::Main
