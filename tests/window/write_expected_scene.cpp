// Writes the pictures that the real-window tests compare their screenshots
// with, made by the game's own code on the headless backend:
//   scene.bmp      the game screen's 640x480 drawing area as the opening
//                  leaves it, before the first chase tick: the street with
//                  both walls, the woman walking at her nearest, the pursuer
//                  by the left wall, and the two meters on it (in the headless
//                  block text, so a comparison leaves the meters out);
//   lost.bmp       the same area as the lost animation leaves it, with the
//                  restart button shown, after a chase in which the pursuer
//                  went to the centre at the first tick, never advanced, and
//                  the woman never looked back: only the meters and the
//                  button's caption depend on the text renderer;
//   ending.bmp     the ending picture that Pe holds;
//   street.bmp     the street that bp0 holds;
//   pursuer.bmp    the pursuer at his three places that bp1 holds;
//   walking0.bmp, walking1.bmp, looking0.bmp, looking1.bmp
//                  the woman walking away and looking back at distances 0, 1.
//
// usage: write_expected_scene OUTPUT_DIR

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "assets/runtime/file_writers.h"
#include "chase/form1.h"
#include "forms/headless/headless_backend.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    try {
        forms::headless::HeadlessBackend backend;
        // The slides only have to load; the opening's end takes them away.
        for (int i = 1; i <= 3; ++i)
            backend.addPicture("op" + std::to_string(i) + ".bmp", forms::Bitmap(640, 480, forms::rgb(0, 128, 0)));

        Form1 form(backend);
        forms::headless::Driver driver(backend, form);
        form.load();
        // Three presses of the next button while the panel shakes, as a
        // player makes them; the game screen is repainted as the last one
        // uncovers it, and the first chase tick has not come yet.
        for (int i = 0; i < 3; ++i) {
            driver.advance(250);
            driver.click(form.Command1);
            form.runDeferredWork();
        }
        if (form.P1.isVisible() || form.state.playing != 0) {
            std::fprintf(stderr, "%s: the opening did not end as expected\n", argv[0]);
            return 1;
        }

        const forms::Rect drawingArea = form.screenDrawingArea(form.pm);
        assets::writeBmp(dir + "/scene.bmp", form.screen().cropped(drawingArea));
        assets::writeBmp(dir + "/ending.bmp", form.Pe.picture());
        assets::writeBmp(dir + "/street.bmp", form.bp0.picture());
        assets::writeBmp(dir + "/pursuer.bmp", form.bp1.picture());
        for (int d = 0; d <= 1; ++d) {
            assets::writeBmp(dir + "/walking" + std::to_string(d) + ".bmp", form.pt[d].picture());
            assets::writeBmp(dir + "/looking" + std::to_string(d) + ".bmp", form.ptn[d].picture());
        }

        // The first chase tick, one press at the centre, and then no glance
        // and no cry until she gets away and the lost animation has ended.
        driver.advance(100);
        form.random().useSequence(std::vector<float>(4000, 0.5f));
        driver.press(drawingArea.x + 320, drawingArea.y + 300);
        form.runDeferredWork();
        for (int waited = 0; !form.CM2.isVisible() && waited < 60000; waited += 10)
            driver.advance(10);
        form.runDeferredWork();
        if (!form.CM2.isVisible() || form.state.pos != 1) {
            std::fprintf(stderr, "%s: the chase did not end in the lost animation as expected\n", argv[0]);
            return 1;
        }
        assets::writeBmp(dir + "/lost.bmp", form.screen().cropped(drawingArea));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
