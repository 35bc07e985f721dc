#include "forms/sdl/game_window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "forms/error.h"
#include "forms/sdl/window_frame.h"

namespace forms::sdl {

namespace {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

[[noreturn]] void failSdl(const char* what) { throw Error(std::string(what) + ": " + SDL_GetError()); }

void setIcon(SDL_Window& window, const Bitmap& icon)
{
    if (icon.isEmpty())
        return;
    std::vector<Pixel> pixels = icon.pixels();
    const std::unique_ptr<SDL_Surface, SurfaceFreer> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), icon.width(), icon.height(), 32, icon.width() * int(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        failSdl("cannot make the window's icon");
    SDL_SetWindowIcon(&window, surface.get());
}

}  // namespace

// Puts the form's pixels into an X window with XPutImage, each channel
// scaled to the width of the visual's own (5, 6, 8 or 10 bits).
class XlibPresenter {
public:
    // Nothing where the window is not on X11 or its visual has no fixed
    // channels (a palette display).
    static std::unique_ptr<XlibPresenter> forWindow(SDL_Window& window)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(&window, &info) || info.subsystem != SDL_SYSWM_X11)
            return nullptr;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) || !attributes.visual ||
            (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor))
            return nullptr;
        return std::unique_ptr<XlibPresenter>(
            new XlibPresenter(info.info.x11.display, info.info.x11.window, *attributes.visual, attributes.depth));
    }

    ~XlibPresenter() { XFreeGC(display_, gc_); }
    XlibPresenter(const XlibPresenter&) = delete;
    XlibPresenter& operator=(const XlibPresenter&) = delete;

    void present(const Bitmap& screen, const Rect& area)
    {
        XImage* image = XCreateImage(display_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(area.width),
                                     unsigned(area.height), 32, 0);
        if (!image)
            throw Error("cannot draw into the window: no image of the display's depth " + std::to_string(depth_));
        // Written in this machine's byte order; Xlib swaps the bytes for a
        // server of the other order.
        image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        buffer_.resize(std::size_t(image->bytes_per_line) * std::size_t(area.height));
        for (int y = 0; y < area.height; ++y) {
            const Pixel* source = screen.row(area.y + y) + area.x;
            std::uint8_t* target = buffer_.data() + std::size_t(y) * std::size_t(image->bytes_per_line);
            if (image->bits_per_pixel == 32)
                convertRow<std::uint32_t>(source, target, area.width);
            else if (image->bits_per_pixel == 16)
                convertRow<std::uint16_t>(source, target, area.width);
            else
                convertPacked(source, target, area.width, std::size_t(image->bits_per_pixel) / 8);
        }
        image->data = reinterpret_cast<char*>(buffer_.data());
        XPutImage(display_, window_, gc_, image, 0, 0, area.x, area.y, unsigned(area.width), unsigned(area.height));
        image->data = nullptr;  // the buffer is ours, kept for the next present
        XDestroyImage(image);
        XFlush(display_);
    }

private:
    using Table = std::array<std::uint32_t, 256>;

    std::uint32_t valueOf(Pixel p) const { return red_[redOf(p)] | green_[greenOf(p)] | blue_[blueOf(p)]; }

    template <typename Word>
    void convertRow(const Pixel* source, std::uint8_t* target, int width) const
    {
        for (int x = 0; x < width; ++x) {
            const auto value = Word(valueOf(source[x]));
            std::memcpy(target + std::size_t(x) * sizeof(Word), &value, sizeof(Word));
        }
    }

    // Pixels of a size that no machine word has (24 bits), byte by byte in
    // the order the image was given.
    void convertPacked(const Pixel* source, std::uint8_t* target, int width, std::size_t bytesPerPixel) const
    {
        const bool little = std::endian::native == std::endian::little;
        for (int x = 0; x < width; ++x, target += bytesPerPixel) {
            const std::uint32_t value = valueOf(source[x]);
            for (std::size_t byte = 0; byte < bytesPerPixel; ++byte)
                target[little ? byte : bytesPerPixel - 1 - byte] = std::uint8_t(value >> (8 * byte));
        }
    }

    XlibPresenter(Display* display, ::Window window, Visual& visual, int depth)
        : display_(display), window_(window), visual_(&visual), depth_(depth),
          gc_(XCreateGC(display, window, 0, nullptr)), red_(table(visual.red_mask)),
          green_(table(visual.green_mask)), blue_(table(visual.blue_mask))
    {
    }

    // Each 8-bit level as the channel under `mask` holds it: its top bits
    // for a narrower channel, repeated into the low bits for a wider one.
    static Table table(unsigned long mask)
    {
        Table levels{};
        if (mask == 0)
            return levels;
        const int shift = std::countr_zero(mask);
        const int bits = std::min(16, int(std::bit_width(mask >> shift)));
        for (std::uint32_t level = 0; level < 256; ++level) {
            const std::uint32_t scaled =
                bits <= 8 ? level >> (8 - bits) : (level << (bits - 8) | level >> (16 - bits));
            levels[level] = std::uint32_t(scaled << shift);
        }
        return levels;
    }

    Display* display_;
    ::Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    Table red_, green_, blue_;
    std::vector<std::uint8_t> buffer_;
};

GameWindow::GameWindow(const WindowSettings& settings)
    : window_(SDL_CreateWindow(settings.caption.c_str(), settings.screenPosition.x, settings.screenPosition.y,
                               settings.clientSize.width, settings.clientSize.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE))
{
    if (!window_)
        failSdl("cannot open the window");
    setIcon(*window_, settings.icon);
    dropMaximiseAndMinimise(*window_);
}

void GameWindow::show(Point clientPosition)
{
    SDL_ShowWindow(window_.get());
    // Placed before it was shown, the window's frame stands at the position;
    // placed now, its client area does.
    SDL_SetWindowPosition(window_.get(), clientPosition.x, clientPosition.y);
}

GameWindow::~GameWindow() = default;

void GameWindow::present(const Bitmap& screen, const Rect& area)
{
    if (xlib_) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_.get(), &width, &height);
        const Rect copied = area.intersected(screen.rect()).intersected({0, 0, width, height});
        if (!copied.isEmpty())
            xlib_->present(screen, copied);
        return;
    }
    // The surface is made anew when the window's size changes, so it is asked
    // for at every present; SDL hands back the same one while it is valid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) {
        const std::string reason = SDL_GetError();
        xlib_ = XlibPresenter::forWindow(*window_);
        if (!xlib_)
            throw Error("cannot draw into the window: " + reason);
        present(screen, area);
        return;
    }
    const Rect copied = area.intersected(screen.rect()).intersected({0, 0, surface->w, surface->h});
    if (copied.isEmpty())
        return;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        failSdl("cannot draw into the window");
    auto* target = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(copied.y) * std::size_t(surface->pitch) +
                   std::size_t(copied.x) * std::size_t(surface->format->BytesPerPixel);
    const Pixel* source = screen.row(copied.y) + copied.x;
    const std::uint32_t format = surface->format->format;
    int converted = 0;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // Our own layout, with or without alpha: the rows copy as they are.
        for (int y = 0; y < copied.height; ++y)
            std::memcpy(target + std::size_t(y) * std::size_t(surface->pitch),
                        source + std::size_t(y) * std::size_t(screen.width()),
                        std::size_t(copied.width) * sizeof(Pixel));
    } else {
        converted = SDL_ConvertPixels(copied.width, copied.height, SDL_PIXELFORMAT_ARGB8888, source,
                                      screen.width() * int(sizeof(Pixel)), format, target, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (converted != 0)
        failSdl("cannot draw into the window");

    const SDL_Rect shown{copied.x, copied.y, copied.width, copied.height};
    if (SDL_UpdateWindowSurfaceRects(window_.get(), &shown, 1) != 0)
        failSdl("cannot show the window's picture");
}

}  // namespace forms::sdl
