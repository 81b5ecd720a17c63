// The panel editor on the null device: its commands, the picking of points
// and edges by the mouse, typing into a panel, the refused group loop, and
// the panel list saved beside the game and read back.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NullScreen.h"
#include "app/commands/UIEvents.h"
#include "app/input/InputTranslate.h"
#include "core/files/SArc.h"
#include "core/tweaks/Tweaks.h"
#include "events/EventCodes.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIRouting.h"
#include "support/ScratchFolder.h"

namespace {

// Drives the panel editor through the same entries the running program uses (commands, mouse,
// wheel, keys and named triggers) and then reads the results from the public fields of
// GUIRenderer. That object is a singleton shared by all tests in the program, so SetUp puts its
// list, selection and modes into a known state, and TearDown closes the editor and empties the
// list again. Tests build panels with Add, act on them through Command or MouseAt, and compare
// whole lists by their saved bytes. A panel's index is its place in the list, which starts as the
// order of the Add calls.
class PanelEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mScreen.Open();
    Gfx::SetInFrame(true);
    gui.Release();
    gui.mActive = true;
    gui.mSelectedPanel = gui.mSelectedPoint = -1;
    gui.mEditState = 0;
    gui.mTyping = gui.mEditingName = false;
    gui.mZoom = false;
    gui.mOutlines = true;  // as built: an earlier test's atlas load or toggle turns it off
  }
  void TearDown() override {
    gui.mActive = false;
    gui.Release();
    Gfx::SetInFrame(false);
    mScreen.Close();
  }
  // The list owns the panel; the returned pointer stays good while more panels are added, but not
  // after the panel is deleted or the list is released or loaded again.
  GuiPanel* Add(const char* name, std::vector<PanelPoint> points, GuiPanel* parent = nullptr) {
    GuiPanel* p = gui.AddPanel();
    p->name = name;
    p->points = std::move(points);
    p->parent = parent;
    return p;
  }
  // Button 1 is the left button and 4 the right; for the stepping commands left goes back and
  // right goes forward. The argument matters only to commands that need one, such as the flag
  // number of GUI_FLAG.
  void Command(int code, int button, int argument = 0) { gui.OnUIEvent(UIEvent{code, argument}, button); }
  // The mouse over a panel-space point (800 x 600: the canvas centre is the screen's).
  static void MouseAt(int x, int y) { UpdateHoverAt(float(x - 112), float(y - 212)); }
  // Writes the list into a 64 KB buffer and cuts it to the bytes used, so two lists can be
  // compared with ==. A test list has to fit in that buffer.
  static std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> buffer(1 << 16);
    SArc arc(false, buffer.data(), buffer.size());
    EXPECT_TRUE(GUIRenderer::Get().Serialise(arc));
    buffer.resize(arc.Cursor());
    return buffer;
  }
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
  // string, so a caller that needs the file must check for that.
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  GUIRenderer& gui = GUIRenderer::Get();
  NullScreen mScreen;
};

}  // namespace

TEST_F(PanelEditorTest, StepCommandsWrapOrStopAtTheirEnds) {
  GuiPanel* p = Add("Frame", {{100, 100, CORNER_SHARP}, {200, 100, CORNER_ROUND_SML}});
  gui.mSelectedPanel = 0;
  // The field pointers reach into p and its points vector, so no points may be added or removed
  // while the table is in use.
  struct Case {
    int code, button;
    int32_t* field;
    int32_t before, after;
  };
  gui.mSelectedPoint = 0;
  // Corners wrap within 0 to 3, while colour stops at 0 and 13, and font at 0 and 12.
  const Case cases[] = {
      {GUI_CORNER, 1, &p->points[0].corner, CORNER_SHARP, CORNER_ROUND_SML},  // left wraps 0 to 3
      {GUI_CORNER, 4, &p->points[0].corner, CORNER_ROUND_SML, CORNER_SHARP},  // right wraps 3 to 0
      {GUI_CORNER, 4, &p->points[0].corner, CORNER_BEVEL, CORNER_ROUND},
      {GUI_COL, 4, &p->colour, 13, 13},
      {GUI_COL, 1, &p->colour, 0, 0},
      {GUI_COL, 4, &p->colour, 5, 6},
      {GUI_GRAD, 1, &p->styleNumber, 0, 0},
      {GUI_GRAD, 2, &p->styleNumber, 3, 4},
      {GUI_FONTID, 4, &p->font, 12, 12},
      {GUI_FONTID, 1, &p->font, 0, 0},
  };
  // Each case sets its own starting value, so none depends on the result of the case before it.
  for (const Case& c : cases) {
    *c.field = c.before;
    Command(c.code, c.button);
    EXPECT_EQ(*c.field, c.after) << "code " << c.code << " button " << c.button << " from " << c.before;
  }
  EXPECT_EQ(gui.mEditState, 3);  // a gradient step on a polygon hides the overlays
  p->type = PANEL_POLY;
  Command(GUI_TYPE, 1);
  EXPECT_EQ(p->type, uint32_t(PANEL_ICON));  // (0 - 1 + 5) mod 5
  Command(GUI_TYPE, 4);
  EXPECT_EQ(p->type, uint32_t(PANEL_POLY));
  Command(GUI_FLAG, 1, 9);
  EXPECT_EQ(p->flags, uint32_t(PANEL_CENTRE));
  // Without a selection nothing changes.
  gui.mSelectedPanel = -1;
  // A value in the middle of the range, where a step that did get through would show; at 13 it
  // would be hidden by the stop.
  p->colour = 4;
  Command(GUI_COL, 4);
  EXPECT_EQ(p->colour, 4);
}

TEST_F(PanelEditorTest, DeletingAGroupFreesAndMarksItsMembersAndSelectsTheFirst) {
  GuiPanel* group = Add("Group", {});
  Add("Before", {});
  GuiPanel* a = Add("A", {}, group);
  GuiPanel* inner = Add("Inner", {}, a);
  GuiPanel* b = Add("B", {}, group);
  gui.mSelectedPanel = 0;
  // Leaves a mouse event pointing at the panel about to go, so the last check can show that
  // deleting clears it.
  SetMouseEvent(ME_LINK, GUI_PANEL, 0);
  Command(GUI_DELETE, 1);
  ASSERT_EQ(gui.PanelCount(), 4);
  EXPECT_EQ(gui.FindPanel("Group"), -1);
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(inner->parent, a);  // only the direct members
  EXPECT_TRUE(a->flags & PANEL_MARKED);
  EXPECT_TRUE(b->flags & PANEL_MARKED);
  EXPECT_FALSE(inner->flags & PANEL_MARKED);
  // "Before" slides into index 0 when the group goes, so keeping the old index would select the
  // wrong panel; A is now at 1.
  EXPECT_EQ(gui.mSelectedPanel, gui.FindPanel("A"));
  EXPECT_EQ(GetMouseEvent().code, 0);
}

TEST_F(PanelEditorTest, GhostingTwiceRestoresEveryHiddenFlag) {
  Add("Shown", {});
  Add("Hidden", {})->flags = PANEL_HIDDEN | PANEL_VERTICAL;
  Add("Ghost", {})->flags = PANEL_GHOST;
  // With no panel selected the command works on the whole list, swapping the hidden and ghost
  // flags and leaving others, such as PANEL_VERTICAL, alone.
  Command(GUI_GHOST, 1);
  EXPECT_EQ(gui.Panel(0)->flags, 0u);
  EXPECT_EQ(gui.Panel(1)->flags, uint32_t(PANEL_GHOST | PANEL_VERTICAL));
  EXPECT_EQ(gui.Panel(2)->flags, uint32_t(PANEL_HIDDEN));
  // Either button does the same swap, so a second use undoes the first.
  Command(GUI_GHOST, 4);
  EXPECT_EQ(gui.Panel(1)->flags, uint32_t(PANEL_HIDDEN | PANEL_VERTICAL));
  EXPECT_EQ(gui.Panel(2)->flags, uint32_t(PANEL_GHOST));
}

TEST_F(PanelEditorTest, GroupingRefusesToPutAPanelInsideItself) {
  GuiPanel* outer = Add("Outer", {});
  GuiPanel* child = Add("Child", {}, outer);
  GuiPanel* loose = Add("Loose", {});
  outer->flags |= PANEL_MARKED;
  loose->flags |= PANEL_MARKED;
  gui.mSelectedPanel = 1;  // the child: the new group goes inside Outer
  // The new group takes the selected panel's parent, then the marked panels move into it. Outer is
  // marked too, but joining would make Outer and the group each other's parent.
  Command(GUI_GROUP, 1);
  ASSERT_EQ(gui.PanelCount(), 4);
  GuiPanel* group = gui.Panel(3);
  EXPECT_EQ(group->name, "Group");
  EXPECT_EQ(group->parent, outer);
  EXPECT_EQ(outer->parent, nullptr) << "Outer holds the group, so it cannot join it";
  EXPECT_EQ(loose->parent, group);
  // The child was selected but not marked, so it stays where it was.
  EXPECT_EQ(child->parent, outer);
  EXPECT_EQ(gui.mSelectedPanel, 3);
  // The list still saves and loads: no loop of groups.
  std::vector<uint8_t> bytes = Bytes();
  SArc arc(true, bytes.data(), bytes.size());
  // Writing a list with a loop succeeds; it is reading that refuses one, so this call is the real
  // check. It also replaces the panels, so the pointers above are stale afterwards.
  EXPECT_TRUE(gui.Serialise(arc));
}

TEST_F(PanelEditorTest, ClicksPickUpCarryAndDropPoints) {
  GuiPanel* p = Add("Box", {{300, 300, 0}, {400, 300, 0}, {400, 360, 0}});
  // About 7 units from point 1 at (400, 300), and much farther from the other two.
  MouseAt(395, 305);
  EXPECT_TRUE(gui.OnClickThrough(4));  // right: pick up the nearest point
  EXPECT_EQ(gui.mSelectedPanel, 0);
  EXPECT_EQ(gui.mSelectedPoint, 1);
  EXPECT_EQ(gui.mEditState, 1);
  MouseAt(420, 290);
  gui.Frame();  // it follows the mouse every frame
  EXPECT_EQ(p->points[1].x, 420);
  EXPECT_EQ(p->points[1].y, 290);
  EXPECT_TRUE(gui.OnClickThrough(1));  // left: put it down, select its panel
  EXPECT_EQ(gui.mEditState, 0);
  EXPECT_TRUE(p->flags & PANEL_MARKED);
  MouseAt(700, 700);  // far from every point
  EXPECT_TRUE(gui.OnClickThrough(1));
  EXPECT_EQ(gui.mSelectedPanel, -1);
  EXPECT_EQ(gui.mSelectedPoint, -1);

  // A new panel takes points from right clicks until another button ends it.
  Command(GUI_NEW, 1);
  EXPECT_EQ(gui.mEditState, 2);
  MouseAt(10, 20);
  gui.OnClickThrough(4);
  MouseAt(30, 20);
  gui.OnClickThrough(4);
  // The left click only ends the adding and leaves no point of its own, hence two points and not
  // three.
  gui.OnClickThrough(1);
  EXPECT_EQ(gui.mEditState, 0);
  EXPECT_EQ(gui.Panel(1)->points.size(), 2u);
  EXPECT_EQ(gui.Panel(1)->points[1].x, 30);

  // The zoom factor never goes below 2.
  gui.mZoomFactor = 2;
  // The wheel counts as taken even at the limit, where the factor does not change.
  EXPECT_TRUE(gui.OnWheel(-1));
  EXPECT_EQ(gui.mZoomFactor, 2);
  EXPECT_TRUE(gui.OnWheel(1));
  EXPECT_EQ(gui.mZoomFactor, 3);
  gui.mActive = false;  // closed, the editor takes nothing
  EXPECT_FALSE(gui.OnWheel(1));
  EXPECT_FALSE(gui.OnClickThrough(1));
}

TEST_F(PanelEditorTest, AddAndRemovePointsByTheNearestEdgeAndPoint) {
  GuiPanel* p = Add("Box", {{300, 300, 0}, {400, 300, 0}, {400, 400, 0}, {300, 400, 0}});
  MouseAt(350, 395);  // near the edge from point 2 to point 3
  // The new point goes between the ends of the nearest edge, at index 3, and the old point 3 moves
  // to 4. It is then carried by the mouse like a picked-up point.
  gui.AddPointAtMouse();
  ASSERT_EQ(p->points.size(), 5u);
  EXPECT_EQ(p->points[3].x, 350);
  EXPECT_EQ(gui.mSelectedPoint, 3);
  EXPECT_EQ(gui.mEditState, 1);
  // Closest to point 1 at (400, 300). No Frame has run since the insertion, so the carried point
  // is still where it was added.
  MouseAt(398, 302);
  gui.RemovePointAtMouse();
  ASSERT_EQ(p->points.size(), 4u);
  // The old point 2, at (400, 400), has moved down into index 1.
  EXPECT_EQ(p->points[1].y, 400);
  // Out of reach of the remaining points, so the call removes nothing and drops the selection.
  MouseAt(900, 900);
  gui.RemovePointAtMouse();
  EXPECT_EQ(gui.mSelectedPanel, -1);
  EXPECT_EQ(p->points.size(), 4u);
}

TEST_F(PanelEditorTest, TypingEditsTheTextOrTheNameAndBackspaceEmptiesAGroupName) {
  GuiPanel* p = Add("Group", {});
  gui.mSelectedPanel = 0;
  EXPECT_TRUE(gui.OnKeyUp(15));  // Tab
  EXPECT_TRUE(gui.mTyping);
  // The carriage return is stored as a newline.
  for (char c : std::string("Hi\r")) gui.OnChar(c);
  EXPECT_EQ(p->text, "Hi\n");
  gui.OnChar(0x60);  // the name from now on
  // Backspace is recognised by the last virtual key in the shared input state, not by the argument
  // of OnKeyUp.
  GetInputState().lastVirtualKey = 0x08;
  EXPECT_TRUE(gui.OnKeyUp(0));
  // One backspace clears the whole name because it is exactly "Group"; other names lose one
  // character, as "To" does below.
  EXPECT_EQ(p->name, "");
  gui.OnChar('T');
  gui.OnChar('o');
  // The tab character must not enter the name: if it did, the next backspace would remove it and
  // leave "To" instead of "T".
  gui.OnChar(9);
  gui.OnKeyUp(0);
  EXPECT_EQ(p->name, "T");
  // The last virtual key is still backspace here, yet the name keeps its "T", so Tab is handled as
  // Tab only.
  gui.OnKeyUp(15);
  gui.OnChar('x');
  EXPECT_EQ(p->name, "T");  // not typing: characters are taken but change nothing
  // The input state is shared and SetUp does not reset it, so a leftover backspace would reach
  // later tests.
  GetInputState().lastVirtualKey = 0;
}

TEST_F(PanelEditorTest, TheMenuOffersTheSelectionsCommandsAndTheTreeItsPanels) {
  GuiPanel* group = Add("Group", {});
  group->flags = PANEL_EXPANDED;
  Add("", {{1, 1, 0}, {5, 5, CORNER_ROUND}}, group)->flags = PANEL_HIDDEN;
  gui.mSelectedPanel = 1;
  gui.mSelectedPoint = 1;
  const std::string menu = gui.DebugText();
  // The number after the comma is the command's argument, as with 9 for centring. "Upscale: 3"
  // needs mUpscale at 3, which SetUp does not set, so a test that changes it has to put it back.
  for (const char* line : {"\n</175>Save<!>", "\n</160>Outlines [ON]<!>", "\n</182,4>Upscale: 3<!>",
                           "\n</173,9>Centre: 0<!>", "\n</174,-1>Corner: Round<!>", "\n</178,-1>Type: Poly<!>",
                           "\nZ Add\nX Remove\nBold [B]", "\n\n</179,0>Thin: null<!>\n</180,0>FontSize: "})
    EXPECT_NE(menu.find(line), std::string::npos) << line;
  // A panel without a name is listed by its index, the dot marks one level of nesting, and the
  // brackets hold the number of points.
  EXPECT_EQ(gui.PanelTreeText(), "\n</172,0><#FFF>Group [0]<#><!>\n.</172,1>$<#FFF>Panel: 1 [2]<#><!>");
  gui.mSelectedPanel = -1;
  EXPECT_EQ(gui.DebugText().find("Delete Panel"), std::string::npos);
}

TEST_F(PanelEditorTest, ASavedEditReadsBackEqualAndTheDuplicateIsFoundFirst) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("panel-editor"));
  Add("Frame", {{100, 100, CORNER_BEVEL}, {220, 100, 0}, {220, 180, CORNER_ROUND}});
  Add("Label", {{120, 120, 0}, {200, 140, 0}})->type = PANEL_TEXT;
  gui.mSelectedPanel = 1;
  // The copy takes index 1 and pushes the original "Label" to 2, which is why the colour step
  // below selects 2.
  Command(GUI_DUP, 1);
  ASSERT_EQ(gui.mSelectedPanel, 1);  // the copy, in front of the panel copied
  gui.Panel(1)->text = "copy";
  Command(GUI_FLIP, 1);
  gui.mSelectedPanel = 2;
  Command(GUI_COL, 4);
  // Taken before saving, as the reference for the list read back; comparing bytes also covers
  // fields that have no check of their own.
  const std::vector<uint8_t> edited = Bytes();

  Command(GUI_SAVE, 1);
  EXPECT_TRUE(std::filesystem::exists("GUIRenderer/Panels.spf"));
  EXPECT_FALSE(std::filesystem::exists("GUIRenderer/Panels.spf.tmp"));
  // Empties the list so that what follows can only have come from the file.
  gui.Release();
  ASSERT_TRUE(gui.Load());  // the working folder's list, ahead of any package
  EXPECT_EQ(Bytes(), edited);
  ASSERT_EQ(gui.PanelCount(), 3);
  EXPECT_EQ(gui.FindPanel("Label"), 1);  // the copy is found first
  EXPECT_EQ(gui.Panel(1)->text, "copy");
  EXPECT_EQ(gui.Panel(1)->points[0].x, 200);  // flipped about x = 160
  EXPECT_EQ(gui.Panel(2)->points[0].x, 120);
  EXPECT_EQ(gui.Panel(2)->colour, 1);
}

TEST_F(PanelEditorTest, AFailedSaveKeepsThePreviousFileAndSaysSo) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("panel-editor-fail"));
  Add("Old", {{1, 2, 0}});
  // The folder "list" does not exist yet; Save makes it.
  ASSERT_TRUE(gui.Save("list/Panels.spf"));
  const std::string before = FileText("list/Panels.spf");
  ASSERT_FALSE(before.empty());
  // Makes the new bytes differ from the old, so a partial overwrite would show in the comparison.
  gui.Panel(0)->name = "New and longer";
  // Root writes through permissions, so the temporary file is blocked by a
  // folder of its name instead.
  std::filesystem::create_directory("list/Panels.spf.tmp");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(gui.Save("list/Panels.spf"));
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("not saved"), std::string::npos) << said;
  EXPECT_FALSE(gui.mSaveError.empty());
  EXPECT_EQ(FileText("list/Panels.spf"), before);

  // A folder that is a file: nothing is written anywhere.
  { std::ofstream("plain") << "x"; }
  testing::internal::CaptureStdout();
  EXPECT_FALSE(gui.Save("plain/Panels.spf"));
  // The text is not needed, but the capture has to be ended to give stdout back.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(FileText("plain"), "x");
  // With the blocking folder gone the same save succeeds, and success also clears the earlier
  // error text.
  std::filesystem::remove("list/Panels.spf.tmp");
  EXPECT_TRUE(gui.Save("list/Panels.spf"));
  EXPECT_TRUE(gui.mSaveError.empty());
  EXPECT_NE(FileText("list/Panels.spf"), before);
}

TEST_F(PanelEditorTest, TheEditorsTriggersActOnlyWhileItIsOpen) {
  GuiPanel* p = Add("Box", {{300, 300, 0}, {400, 300, 0}});
  gui.mSelectedPanel = 0;
  TweakVal* hide = Tweaks::Get().Find("GUIRenderer.ToggleHidden");
  TweakVal* cycle = Tweaks::Get().Find("GUI.CycleBackgrounds");
  ASSERT_NE(hide, nullptr);
  ASSERT_NE(cycle, nullptr);
  // A match returns the key's own identifier, which shows that the trigger is bound to H.
  EXPECT_EQ(hide->KeyMatch('H', 0), static_cast<const TweakKey*>(hide->Target())->identifier);
  hide->Activate(1);
  EXPECT_TRUE(p->flags & PANEL_HIDDEN);
  gui.mActive = false;
  // Were it still acting, a second use would show the panel again, so the flag staying set proves
  // the trigger was ignored.
  hide->Activate(1);
  EXPECT_TRUE(p->flags & PANEL_HIDDEN);
  gui.mBackground = 0;
  // The editor is still closed here: unlike the hide trigger, cycling the backgrounds works
  // without it.
  cycle->Activate(1);  // +4
  cycle->Activate(4);  // +1
  cycle->Activate(4);
  EXPECT_EQ(gui.mBackground, 1);  // (0 + 4 + 1 + 1) mod 5
}

TEST_F(PanelEditorTest, TheGameReadsTheListAndAtlasTheEditorLeftInItsFolder) {
  testsupport::ScratchFolder folder;
  ASSERT_TRUE(folder.MakeAndEnter("panel-editor-atlas"));
  std::filesystem::create_directories("GUIRenderer");
  CImageRGBA atlas;
  atlas.Resize(GUIRenderer::kAtlasSize, GUIRenderer::kAtlasSize);
  const uint8_t mark[4] = {10, 200, 30, 255};
  // One odd pixel away from the diagonal, with four different channel values, would reveal swapped
  // axes, a changed channel order or an atlas from elsewhere.
  std::memcpy(atlas.PixelAt(7, 3), mark, 4);
  ASSERT_TRUE(atlas.SavePng("GUIRenderer/PRect.png"));
  Add("Edited", {{5, 6, 0}});
  ASSERT_TRUE(gui.Save());
  gui.Release();
  gui.LoadAll();
  ASSERT_EQ(gui.PanelCount(), 1);
  EXPECT_EQ(gui.Panel(0)->name, "Edited");
  // Checked first because a picture that did not load has no pixel at (7, 3) to compare.
  ASSERT_EQ(gui.AtlasImage().mWidth, GUIRenderer::kAtlasSize);
  EXPECT_EQ(std::memcmp(gui.AtlasImage().PixelAt(7, 3), mark, 4), 0);
}
