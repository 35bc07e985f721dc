#pragma once

#include <array>

#include "forms/bitmap.h"

// Where things stand in the built-in pictures. The scene drawing copies same-place
// rectangles out of the street pictures and fills boxes over them, so these places
// are what the rest of the game relies on.
namespace assets::layout {

constexpr forms::Size kScene{640, 480};
constexpr forms::Size kWoman{100, 200};
constexpr forms::Size kLost{200, 100};
constexpr forms::Size kIcon{32, 32};

constexpr forms::Pixel kGround = forms::rgb(255, 0, 0);
constexpr forms::Pixel kWallFront = forms::rgb(0, 0, 255);
constexpr forms::Pixel kWallSide = forms::rgb(0, 85, 255);
constexpr forms::Pixel kBlack = forms::rgb(0, 0, 0);
constexpr forms::Pixel kSleeve = forms::rgb(120, 96, 88);
constexpr forms::Pixel kPurple = forms::rgb(170, 0, 255);
constexpr forms::Pixel kWhite = forms::rgb(255, 255, 255);

// The wall regions a gone wall is filled over.
constexpr forms::Rect kLeftWallRegion{0, 75, 215, 405};
constexpr forms::Rect kRightWallRegion{407, 150, 233, 330};

// Where the woman's picture is copied on the scene, and the pursuer's boxes.
constexpr forms::Point kWomanPlace{270, 140};
constexpr forms::Rect kPursuerLeftBox{42, 127, 102, 353};
constexpr forms::Rect kPursuerCentreBox{238, 338, 153, 142};
constexpr forms::Rect kPursuerRightBox{465, 169, 175, 311};

// The pixels each pursuer figure spans inside its box.
constexpr forms::Rect kPursuerLeftFigure{51, 134, 89, 346};
constexpr forms::Rect kPursuerCentreFigure{243, 341, 142, 139};
constexpr forms::Rect kPursuerRightFigure{468, 170, 172, 310};

// The pixels the woman's figure spans in each of her pictures, by distance step.
constexpr std::array<forms::Rect, 6> kWomanWalkingFigure{{
    {24, 12, 41, 182},
    {32, 35, 31, 137},
    {38, 48, 23, 103},
    {37, 60, 16, 68},
    {41, 71, 10, 42},
    {43, 79, 6, 22},
}};
constexpr std::array<forms::Rect, 6> kWomanLookingBackFigure{{
    {23, 19, 36, 172},
    {30, 34, 29, 137},
    {38, 44, 21, 103},
    {40, 58, 16, 72},
    {41, 73, 10, 41},
    {46, 77, 6, 24},
}};

// The letters of the word lost.
constexpr forms::Rect kLostLetters{28, 20, 156, 54};

// The ending picture: the white strip at the left edge, the square of the
// profile that holds the lips, and the three frames that replace it in turn.
constexpr int kStripRightTop = 122;  // first column past the strip in rows 0 to 17
constexpr int kStripTopRows = 18;
constexpr int kStripRight = 125;     // first column past the strip below
constexpr int kProfileLeft = 240;
constexpr forms::Rect kLipsSquare{296, 194, 90, 90};
constexpr std::array<forms::Point, 3> kLipsFrames{{{12, 16}, {11, 118}, {9, 229}}};
constexpr std::array<int, 3> kLipsLineLengths{34, 40, 60};

}  // namespace assets::layout
