/*
 * Converts between QImage and image files through FreeImage. Writing turns the image into a 32-bit
 * FreeImage bitmap, reduces it to a depth the format can hold, encodes it in memory and stores the
 * bytes through QSaveFile; failures throw Error. Reading loads the whole file, recognises the
 * format from its bytes and returns a 32-bit image, or a null one on failure. Both directions
 * first run the one-time library initialisation, and small owner types release the FreeImage
 * handles when a function returns early or throws.
 */
#include "kit/render/raster_file.h"

#include <FreeImage.h>
#include <QFile>
#include <QSaveFile>
#include <mutex>

#include "kit/error.h"

namespace kit::render {

namespace {

void initialise()
{
    static std::once_flag once;
    // call_once lets several threads arrive together while the library is still initialised a
    // single time.
    std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

// Owns a FIBITMAP.
struct Bitmap {
    FIBITMAP* p = nullptr;
    explicit Bitmap(FIBITMAP* b = nullptr) : p(b) {}
    ~Bitmap()
    {
        if (p)
            FreeImage_Unload(p);
    }
    // Two owners of one FIBITMAP would unload it twice.
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    void reset(FIBITMAP* b)
    {
        if (p && p != b)
            FreeImage_Unload(p);
        p = b;
    }
};

// Owns a FreeImage memory stream. A buffer obtained with FreeImage_AcquireMemory belongs to the
// stream, so this object has to outlive its use.
struct Memory {
    FIMEMORY* p;
    explicit Memory(FIMEMORY* m) : p(m) {}
    ~Memory()
    {
        if (p)
            FreeImage_CloseMemory(p);
    }
};

FREE_IMAGE_FORMAT fifOf(RasterFormat f)
{
    switch (f) {
    case RasterFormat::Tiff:
        return FIF_TIFF;
    case RasterFormat::Jpeg:
        return FIF_JPEG;
    case RasterFormat::Bmp:
        return FIF_BMP;
    case RasterFormat::Gif:
        return FIF_GIF;
    case RasterFormat::Png:
        return FIF_PNG;
    }
    return FIF_PNG;
}

// The bitmap at a colour depth, made from a 32-bit one.
FIBITMAP* atDepth(FIBITMAP* src, int bpp)
{
    // Each branch returns a new bitmap that the caller owns, or null on failure. The default
    // clones instead of returning src, so that source and result can be unloaded separately.
    switch (bpp) {
    case 1: {
        // The threshold works on grey levels, so colour is removed first; 128 splits the range 0
        // to 255 in the middle.
        Bitmap grey(FreeImage_ConvertToGreyscale(src));
        return grey.p ? FreeImage_Threshold(grey.p, 128) : nullptr;
    }
    case 4:
        return FreeImage_ConvertTo4Bits(src);
    case 8: {
        Bitmap rgb(FreeImage_ConvertTo24Bits(src));
        return rgb.p ? FreeImage_ColorQuantize(rgb.p, FIQ_WUQUANT) : nullptr;
    }
    case 16:
        return FreeImage_ConvertTo16Bits565(src);
    case 24:
        return FreeImage_ConvertTo24Bits(src);
    default:
        return FreeImage_Clone(src);
    }
}

// The depth a format writes in place of one it cannot hold: JPEG holds 8-bit grey and 24 bits,
// GIF a palette of up to 8 bits, PNG no 16 bits.
int supportedDepth(FREE_IMAGE_FORMAT fif, int bpp)
{
    // JPEG asked for 4 bits gets 8 and asked for 32 gets 24; GIF asked for 24 gets 8.
    if (fif == FIF_JPEG)
        return bpp <= 8 ? 8 : 24;
    if (fif == FIF_GIF)
        return bpp <= 8 ? bpp : 8;
    if (FreeImage_FIFSupportsExportBPP(fif, bpp))
        return bpp;
    return 24;
}

}  // namespace

void writeRasterFile(const QImage& image, const QString& path, RasterFormat format, int bitsPerPixel)
{
    initialise();
    // RGB32 gives the raw conversion below one known pixel layout. A null image stays null and is
    // caught next.
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    if (src.isNull())
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("No image to write to %1").arg(path));
    // FreeImage copies the pixels, so the const_cast leads to no write into src. The final TRUE
    // says that the top row comes first, as in QImage.
    Bitmap full(FreeImage_ConvertFromRawBits(const_cast<BYTE*>(src.constBits()), src.width(), src.height(),
                                             int(src.bytesPerLine()), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                             FI_RGBA_BLUE_MASK, TRUE));
    if (!full.p)
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("Cannot convert the image for %1").arg(path));
    const int dpm = src.dotsPerMeterX();
    // An image without a resolution gets 3780 dots per metre, about 96 per inch.
    FreeImage_SetDotsPerMeterX(full.p, unsigned(dpm > 0 ? dpm : 3780));
    FreeImage_SetDotsPerMeterY(full.p, unsigned(src.dotsPerMeterY() > 0 ? src.dotsPerMeterY() : 3780));
    const FREE_IMAGE_FORMAT fif = fifOf(format);
    // A depth outside the listed ones, such as 0, is treated as 32.
    const int want = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24
        ? bitsPerPixel
        : 32;
    const int bpp = supportedDepth(fif, want);
    // JPEG's 8 bits are grey levels, not a palette.
    Bitmap out(fif == FIF_JPEG && bpp == 8 ? FreeImage_ConvertToGreyscale(full.p) : atDepth(full.p, bpp));
    if (out.p && bpp == 32)
        FreeImage_SetTransparent(out.p, TRUE);  // written with its (opaque) alpha channel
    if (!out.p)
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("Cannot make a %1-bit image for %2").arg(bpp).arg(path));
    int flags = 0;
    if (fif == FIF_PNG)
        flags = PNG_Z_BEST_SPEED;
    else if (fif == FIF_JPEG)
        flags = JPEG_QUALITYGOOD;
    else if (fif == FIF_TIFF)
        flags = TIFF_LZW;
    // Encoding into memory first means that an encoding failure happens before the target file is
    // opened.
    Memory mem(FreeImage_OpenMemory());
    if (!mem.p || !FreeImage_SaveToMemory(fif, out.p, mem.p, flags))
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("Cannot encode %1").arg(path));
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(mem.p, &data, &size);
    QSaveFile file(path);
    // A short write counts as a failure. Without a commit QSaveFile discards its temporary file
    // and the old target stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)
        || !file.commit())
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

// bitsPerPixel, if given, receives the depth of the loaded bitmap before it is widened to 32 bits.
// It is left alone when loading fails.
QImage readRasterFile(const QString& path, int* bitsPerPixel)
{
    initialise();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QImage();
    // FreeImage_OpenMemory uses this buffer without copying it, so bytes is declared before mem
    // and outlives it.
    QByteArray bytes = f.readAll();
    Memory mem(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), DWORD(bytes.size())));
    if (!mem.p)
        return QImage();
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(mem.p, 0);
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
        return QImage();
    Bitmap dib(FreeImage_LoadFromMemory(fif, mem.p, 0));
    if (!dib.p)
        return QImage();
    if (bitsPerPixel)
        *bitsPerPixel = int(FreeImage_GetBPP(dib.p));
    Bitmap rgb(FreeImage_ConvertTo32Bits(dib.p));
    if (!rgb.p)
        return QImage();
    const int w = int(FreeImage_GetWidth(rgb.p)), h = int(FreeImage_GetHeight(rgb.p));
    QImage img(w, h, QImage::Format_ARGB32);
    if (img.isNull())
        return QImage();
    FreeImage_ConvertToRawBits(img.bits(), rgb.p, int(img.bytesPerLine()), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                               FI_RGBA_BLUE_MASK, TRUE);
    return img;
}

}  // namespace kit::render
