#include "forms/sdl/game_window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "forms/error.h"
#include "forms/sdl/window_frame.h"

namespace forms::sdl {

namespace {

[[noreturn]] void failSdl(const char* what) { throw Error(std::string(what) + ": " + SDL_GetError()); }

void setIcon(SDL_Window& window, const Bitmap& icon)
{
    if (icon.isEmpty())
        return;
    std::vector<Pixel> pixels = icon.pixels();
    const Owned<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), icon.width(), icon.height(), 32, icon.width() * int(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        failSdl("cannot make the window's icon");
    SDL_SetWindowIcon(&window, surface.get());
}

}  // namespace

// Puts the form's pixels into an X window, each channel scaled to the width
// of the visual's own (5, 6, 8 or 10 bits): through an image in memory shared
// with the X server where it offers that (MIT-SHM, on this machine), else
// with XPutImage, which sends the pixels over the connection.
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

    ~XlibPresenter()
    {
        dropShared();
        XFreeGC(display_, gc_);
    }
    XlibPresenter(const XlibPresenter&) = delete;
    XlibPresenter& operator=(const XlibPresenter&) = delete;

    // `area` lies inside the window, whose client size is `windowSize`.
    void present(const Bitmap& screen, const Rect& area, Size windowSize)
    {
        if (shareable_ && (!shared_ || Size{shared_->width, shared_->height} != windowSize))
            makeShared(windowSize);
        if (shared_) {
            convert(screen, area, *shared_, area.x, area.y);
            XShmPutImage(display_, window_, gc_, shared_, area.x, area.y, area.x, area.y, unsigned(area.width),
                         unsigned(area.height), False);
            // The server has read the pixels once it answers: only then may
            // the next present write over them.
            XSync(display_, False);
            return;
        }
        XImage* image = XCreateImage(display_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(area.width),
                                     unsigned(area.height), 32, 0);
        if (!image)
            throw Error("cannot draw into the window: no image of the display's depth " + std::to_string(depth_));
        // Written in this machine's byte order; Xlib swaps the bytes for a
        // server of the other order.
        image->byte_order = kNativeOrder;
        buffer_.resize(std::size_t(image->bytes_per_line) * std::size_t(area.height));
        image->data = reinterpret_cast<char*>(buffer_.data());
        convert(screen, area, *image, 0, 0);
        XPutImage(display_, window_, gc_, image, 0, 0, area.x, area.y, unsigned(area.width), unsigned(area.height));
        image->data = nullptr;  // the buffer is ours, kept for the next present
        XDestroyImage(image);
        XFlush(display_);
    }

private:
    static constexpr int kNativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

    // Writes `area` of `screen` into `image` at (x, y).
    void convert(const Bitmap& screen, const Rect& area, XImage& image, int x, int y) const
    {
        const std::size_t bytesPerPixel = std::size_t(image.bits_per_pixel) / 8;
        for (int row = 0; row < area.height; ++row) {
            const Pixel* source = screen.row(area.y + row) + area.x;
            auto* target = reinterpret_cast<std::uint8_t*>(image.data) +
                           std::size_t(y + row) * std::size_t(image.bytes_per_line) + std::size_t(x) * bytesPerPixel;
            if (image.bits_per_pixel == 32)
                convertRow<std::uint32_t>(source, target, area.width);
            else if (image.bits_per_pixel == 16)
                convertRow<std::uint16_t>(source, target, area.width);
            else
                convertPacked(source, target, area.width, bytesPerPixel);
        }
    }

    static bool& attachFailed()
    {
        static bool failed = false;
        return failed;
    }
    static int onAttachError(Display*, XErrorEvent*)
    {
        attachFailed() = true;
        return 0;
    }

    // An image of the window's size in shared memory; on any failure (a
    // server on another machine, no segment to be had) the presents go
    // through XPutImage from then on.
    void makeShared(Size size)
    {
        dropShared();
        shareable_ = false;
        XImage* image = XShmCreateImage(display_, visual_, unsigned(depth_), ZPixmap, nullptr, &segment_,
                                        unsigned(size.width), unsigned(size.height));
        if (!image)
            return;
        // The server reads the segment as it is: the pixels must be in its order.
        if (image->byte_order != kNativeOrder) {
            XDestroyImage(image);
            return;
        }
        segment_.shmid = ::shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(size.height),
                                  IPC_CREAT | 0600);
        if (segment_.shmid < 0) {
            XDestroyImage(image);
            return;
        }
        segment_.shmaddr = static_cast<char*>(::shmat(segment_.shmid, nullptr, 0));
        // Removed now, the segment lives on until both sides have let it go.
        ::shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
            XDestroyImage(image);
            return;
        }
        image->data = segment_.shmaddr;
        segment_.readOnly = False;
        attachFailed() = false;
        XSync(display_, False);
        const XErrorHandler previous = XSetErrorHandler(onAttachError);
        const bool attached = XShmAttach(display_, &segment_) && (XSync(display_, False), !attachFailed());
        XSetErrorHandler(previous);
        if (!attached) {
            ::shmdt(segment_.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
            return;
        }
        shared_ = image;
        shareable_ = true;
    }

    void dropShared()
    {
        if (!shared_)
            return;
        XShmDetach(display_, &segment_);
        XSync(display_, False);
        ::shmdt(segment_.shmaddr);
        shared_->data = nullptr;
        XDestroyImage(shared_);
        shared_ = nullptr;
    }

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
          green_(table(visual.green_mask)), blue_(table(visual.blue_mask)), shareable_(XShmQueryExtension(display))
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
    bool shareable_;            // worth trying shared memory
    XShmSegmentInfo segment_{};
    XImage* shared_ = nullptr;  // the window's image in that memory, once made
    std::vector<std::uint8_t> buffer_;
};

GameWindow::GameWindow(const WindowSettings& settings)
    : window_(SDL_CreateWindow(settings.caption.c_str(), settings.screenPosition.x, settings.screenPosition.y,
                               settings.clientSize.width, settings.clientSize.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE))
{
    if (!window_)
        failSdl("cannot open the window");
    // window_ is already constructed here, so a throw from setIcon() still destroys the window.
    setIcon(*window_, settings.icon);
    dropMaximiseAndMinimise(*window_);
}

void GameWindow::show(Point clientPosition)
{
    SDL_ShowWindow(window_.get());
    // Placed before it was shown, the window's frame stands at the position;
    // placed now, with the frame's size known, its client area does.
    placeClientArea(*window_, clientPosition);
}

GameWindow::~GameWindow() = default;

void GameWindow::present(const Bitmap& screen, const Rect& area)
{
    if (xlib_) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_.get(), &width, &height);
        const Rect copied = area.intersected(screen.rect()).intersected({0, 0, width, height});
        if (!copied.isEmpty())
            xlib_->present(screen, copied, {width, height});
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
