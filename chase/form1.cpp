/*
 * Builds the game's form: its window settings, controls, fonts and timers, and the links from
 * their events to the form's handlers. The constructor makes the window first, then the controls
 * parent before child, and last assigns the callbacks, so no handler is attached before the
 * controls exist. Pictures go into holders as a size and a loader, which the drawing code can use
 * as sources. The handlers share the form's state, and the two meter methods turn its scores into
 * label text.
 */
#include "chase/form1.h"

#include <algorithm>
#include <array>

#include "assets/pictures/builtin_pictures.h"
#include "forms/numbers.h"

using forms::Alignment;
using forms::Font;
using forms::LabelStyle;
using forms::Rect;

namespace {

const Font kBrush20{"ＦＡ 隷書Ｍ", 20.25, false};
const Font kBrush27{"ＦＡ 隷書Ｍ", 27.75, false};
const Font kBrush14{"ＦＡ 隷書Ｍ", 14.25, false};
const Font kBrush11{"ＦＡ 隷書Ｍ", 11.25, false};
const Font kGothicBold9{"ＭＳ Ｐゴシック", 9, true};
// The font of a button that names none.
const Font kDefaultFont{"ＭＳ Ｐゴシック", 9, false};

const forms::Pixel kRed = forms::rgb(255, 0, 0);
const forms::Pixel kBlack = forms::rgb(0, 0, 0);

const char* const kCaption = "クインベル　～ミルフェア～";

forms::WindowSettings windowSettings()
{
    // The width of 645 and height of 486 decide what stays out of sight: the holders start at x
    // 680 or at y 512 and below, and Command2 and Command3 at x 648. Enlarging the window here
    // would uncover them.
    return {kCaption, {645, 486}, {196, 139}, assets::builtinPicture(assets::BuiltinPicture::WindowIcon)};
}

// A holder's picture is decoded when the game first copies from it (or the
// holder shows, in a widened window); its size is known from the start.
forms::PictureBox& holder(forms::Form& form, const std::string& name, forms::Point place,
                          assets::BuiltinPicture picture, bool visible = true)
{
    forms::PictureBox& box = form.addPictureBox(nullptr, name, {place.x, place.y, 0, 0}, visible);
    // The loader captures the picture by value because it runs after this function has returned.
    box.setPicture(assets::builtinPictureSize(picture), [picture] { return assets::builtinPicture(picture); });
    return box;
}

// One index picks the name, place and picture together: for "pt", index 0 gives "pt(0)" at 696,
// 16. Both the place list and the picture function must therefore keep the same order by distance.
forms::ControlArray<forms::PictureBox> holderArray(forms::Form& form, const char* name,
                                                   const std::array<forms::Point, 6>& places,
                                                   assets::BuiltinPicture (*picture)(int index))
{
    std::vector<forms::PictureBox*> members;
    for (int i = 0; i < 6; ++i)
        members.push_back(&holder(form, std::string(name) + "(" + std::to_string(i) + ")", places[std::size_t(i)],
                                  picture(i)));
    return forms::ControlArray<forms::PictureBox>(std::move(members));
}

}  // namespace

forms::ProgramInfo Form1::programInfo()
{
    return {kCaption,
            "quinbell",
            "quinbell-fonts.conf",
            {{kBrush20.face, "AoyagiKouzanFontT", "fonts-aoyagi-kouzan-t"},
             {kGothicBold9.face, "IPAPGothic", "fonts-ipafont-gothic"}},
            "QUINBELL_TICK_LOG"};
}

std::int16_t raiseWariness(std::int16_t wariness, int by)
{
    // The sum is made in int and capped before narrowing, so 32760 raised by 10 gives 32767
    // instead of wrapping to a negative number. Only the top is capped; a negative step has no
    // floor.
    return std::int16_t(std::min(int(wariness) + by, 32767));
}

// Members are initialised in the order the header declares them, whatever the order here. pm must
// stay declared before lbd, lb0 and CM2, and P1 before Command1 and the labels, since their
// initialisers take its address. That order is also the stacking order, so moving a declaration
// changes what covers what.
Form1::Form1(forms::Backend& backend)
    : forms::Form(backend, windowSettings()),
      Pe(holder(*this, "Pe", {8, 512}, assets::BuiltinPicture::Ending, false)),
      bp1(holder(*this, "bp1", {8, 528}, assets::BuiltinPicture::Pursuer)),
      bp0(holder(*this, "bp0", {24, 528}, assets::BuiltinPicture::Street)),
      bp2(holder(*this, "bp2", {24, 584}, assets::BuiltinPicture::PursuerWallsGone)),
      pov(holder(*this, "pov", {680, 104}, assets::BuiltinPicture::Lost)),
      pt(holderArray(*this, "pt", {{{696, 16}, {712, 32}, {728, 40}, {736, 48}, {752, 64}, {768, 80}}},
                     assets::womanWalkingPicture)),
      ptn(holderArray(*this, "ptn", {{{704, 296}, {712, 304}, {720, 312}, {728, 320}, {736, 328}, {760, 344}}},
                      assets::womanLookingBackPicture)),
      pm(addPictureBox(nullptr, "pm", {0, 0, 644, 484})),
      lbd(addLabel(&pm, "lbd", {72, 8, 153, 33}, "Label1", LabelStyle{kBrush20, Alignment::Left, kRed})),
      lb0(addLabel(&pm, "lb0", {424, 8, 209, 33}, "", LabelStyle{kBrush20, Alignment::Left, kRed})),
      CM2(addButton(&pm, "CM2", {480, 88, 89, 41}, "復活", kBrush27, false)),
      P1(addPictureBox(nullptr, "P1", {0, 0, 561, 449})),
      Command1(addButton(&P1, "Command1", {496, 424, 105, 33}, "次・・・", kBrush14)),
      Label1(addLabel(&P1, "Label1", {16, 8, 457, 33}, "　やっと二人きりになれたね・・・",
                      LabelStyle{kBrush20, Alignment::Left, kRed}, false)),
      Label2([this] {
          // Created from the top down, so the bottom two share row 424 with
          // item 1 lying over item 0.
          forms::Label& line2 = addLabel(&P1, "Label2(2)", {16, 376, 161, 17}, "[クインベル] the end",
                                         LabelStyle{kBrush11, Alignment::Centre, kRed, kBlack}, false);
          forms::Label& line0 = addLabel(&P1, "Label2(0)", {16, 408, 161, 17}, "PRODUCED BY VORANEK",
                                         LabelStyle{kGothicBold9, Alignment::Centre, kRed, kBlack}, false);
          forms::Label& line1 = addLabel(&P1, "Label2(1)", {16, 424, 161, 17}, "SUPPORTED BY Q8R",
                                         LabelStyle{kGothicBold9, Alignment::Centre, kRed}, false);
          // Listed by index, not by order of creation, so that Label2's index 0 is still the line
          // named "Label2(0)".
          return forms::ControlArray<forms::Label>({&line0, &line1, &line2});
      }()),
      Command2(addButton(nullptr, "Command2", {648, 64, 25, 33}, "Command2", kDefaultFont)),
      Command3(addButton(nullptr, "Command3", {648, 112, 25, 41}, "Command3", kDefaultFont)),
      Timer1(addTimer("Timer1")),
      Timer2(addTimer("Timer2")),
      Timer3(addTimer("Timer3")),
      Timer4(addTimer("Timer4")),
      Timer5(addTimer("Timer5"))
{
    // Each callback holds this form's address, so the form must stay where it was built while its
    // controls can still raise events.
    onLoad = [this] { Form_Load(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
    Timer2.onTimer = [this] { Timer2_Timer(); };
    Timer3.onTimer = [this] { Timer3_Timer(); };
    Timer4.onTimer = [this] { Timer4_Timer(); };
    Timer5.onTimer = [this] { Timer5_Timer(); };
    pm.onMouseDown = [this](int button, int shift, float x, float y) { pm_MouseDown(button, shift, x, y); };
    pm.onDblClick = [this] { pm_DblClick(); };
    pm.onMouseMove = [this](int button, int shift, float x, float y) { pm_MouseMove(button, shift, x, y); };
    pm.onPaint = [this] { pm_Paint(); };
    Command1.onClick = [this] { Command1_Click(); };
    CM2.onClick = [this] { CM2_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Command3.onClick = [this] { Command3_Click(); };
}

// Sets only the caption from the current score, so call it after changing state.love;
// Timer1_Timer() adds a refresh of the label when a new chase starts.
void Form1::ShowLove() { lb0.setCaption("追跡愛;" + forms::numberText(state.love)); }

void Form1::ShowWariness() { lbd.setCaption("警戒心;" + forms::numberText(state.wariness)); }
