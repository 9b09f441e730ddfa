/*
 * Maps the layer's colour values and fonts to Qt, draws figures, text and images through a canvas
 * that wraps a QPainter, and keeps bitmaps, icons and a picture that holds one graphic. Figures
 * are drawn either through Prepare or by DrawCurved, which sets pixels run by run. Graphics reach
 * a canvas through TGraphic::Draw, which ends up in DrawImage. A bitmap owns its image and a
 * canvas bound to that image, and the canvas's painter is ended before the image is read, resized
 * or replaced. A picture owns a clone of its graphic, passes on the graphic's change notices, and
 * creates new graphics through a static registry of formats keyed by extension and by class name.
 */
#include "Graphics.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPalette>

#include <algorithm>
#include <cmath>

// Bit 31 marks a system colour, and its low byte picks a palette role; any index not listed falls
// back to the window colour. Otherwise the low three bytes are red, green and blue, lowest first,
// and bits 24 to 30 are ignored: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor ColorToQColor(TColor color) {
  const auto bits = static_cast<std::uint32_t>(color);
  if (bits & 0x80000000u) {
    // The palette is read at each call, so a stored system colour follows later palette changes.
    const QPalette palette = QApplication::palette();
    switch (bits & 0xFF) {
      case 0: return palette.color(QPalette::Mid);
      case 1: return palette.color(QPalette::Dark);
      case 2: return palette.color(QPalette::Highlight);
      case 3: return palette.color(QPalette::Mid);
      case 4: return palette.color(QPalette::Window);
      case 5: return palette.color(QPalette::Base);
      case 6: return palette.color(QPalette::Shadow);
      case 7: return palette.color(QPalette::WindowText);
      case 8: return palette.color(QPalette::Text);
      case 9: return palette.color(QPalette::HighlightedText);
      case 13: return palette.color(QPalette::Highlight);
      case 14: return palette.color(QPalette::HighlightedText);
      case 15: return palette.color(QPalette::Button);
      case 16: return palette.color(QPalette::Dark);
      case 17: return palette.color(QPalette::Disabled, QPalette::Text);
      case 18: return palette.color(QPalette::ButtonText);
      case 20: return palette.color(QPalette::Light);
      case 23: return palette.color(QPalette::ToolTipText);
      case 24: return palette.color(QPalette::ToolTipBase);
      default: return palette.color(QPalette::Window);
    }
  }
  return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

// Packs the bytes in the order ColorToQColor reads them, red lowest. Alpha is dropped and bit 31
// is never set, so a system colour comes back as the plain RGB it resolved to.
TColor QColorToColor(const QColor& color) {
  return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// ---- TFont

TFont::TFont() = default;

// Each setter returns early on an equal value, so OnChange fires only for real changes.
void TFont::Changed() {
  if (OnChange) OnChange();
}

void TFont::SetCharset(int value) {
  if (value == FCharset) return;
  FCharset = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TFont::SetHeight(int value) {
  if (value == FHeight) return;
  FHeight = value;
  Changed();
}

void TFont::SetName(const QString& value) {
  if (value == FName) return;
  FName = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

// Converts a negative pixel height to points at 96 pixels per inch: the default -11 gives 11 * 72
// / 96 = 8.25, which rounds to 8. A positive height yields a negative size.
int TFont::Size() const { return static_cast<int>(std::lround(-FHeight * 72.0 / 96.0)); }

// Stores a negative height, the inverse of Size: 8 points gives 8 * 96 / 72 = 10.67, which rounds
// to 11, so the height becomes -11 and Size still reads 8.
void TFont::SetSize(int points) { SetHeight(-static_cast<int>(std::lround(points * 96.0 / 72.0))); }

// Fields are copied directly rather than through the setters, so a full copy raises one change
// notice instead of up to five. A source that is not a TFont goes to the base class.
void TFont::Assign(TPersistent* source) {
  auto* other = qobject_cast<TFont*>(source);
  if (!other) return TPersistent::Assign(source);
  FCharset = other->FCharset;
  FColor = other->FColor;
  FHeight = other->FHeight;
  FName = other->FName;
  FStyle = other->FStyle;
  Changed();
}

// Charset and colour do not go into the QFont; TextOut applies the colour through the painter's
// pen.
QFont TFont::ToQFont() const {
  QFont font(FName);
  // The stored families of the original desktop are not on this system: let the font
  // matcher fall back to the desktop's sans-serif face.
  font.setStyleHint(QFont::SansSerif);
  // The sign of the height is dropped, so -11 and 11 both give 11 pixels. A zero height still
  // gives a one-pixel font, because the value is raised to at least one.
  font.setPixelSize(std::max(1, std::abs(FHeight)));
  font.setBold(FStyle.testFlag(fsBold));
  font.setItalic(FStyle.testFlag(fsItalic));
  font.setUnderline(FStyle.testFlag(fsUnderline));
  font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
  return font;
}

// ---- TCanvas

void TCanvas::Prepare(QPainter& p, bool withPen, bool withBrush) {
  // Antialiasing is off so that edges land on whole pixels, matching the box rule the figures
  // keep.
  p.setRenderHint(QPainter::Antialiasing, false);
  // A clear style, or a caller that asks for no pen, leaves NoPen set, so only the brush shows.
  if (withPen && Pen.Style != psClear) {
    QPen pen(ColorToQColor(Pen.Color));
    pen.setWidth(0);  // cosmetic: exactly one pixel
    // Any pen style not listed draws solid.
    switch (Pen.Style) {
      case psDash: pen.setStyle(Qt::DashLine); break;
      case psDot: pen.setStyle(Qt::DotLine); break;
      case psDashDot: pen.setStyle(Qt::DashDotLine); break;
      case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
      default: pen.setStyle(Qt::SolidLine); break;
    }
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  if (withBrush && Brush.Style != bsClear) {
    p.setBrush(ColorToQColor(Brush.Color));
  } else {
    p.setBrush(Qt::NoBrush);
  }
}

// Draws nothing for an empty or inverted box. The fill covers columns left to right - 1 and rows
// top to bottom - 1. The cosmetic outline is drawn one pixel smaller because drawRect covers width
// + 1 pixels, so for (0, 0, 10, 5) both the fill and the outline end at column 9 and row 4.
void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  QPainter* p = Painter();
  if (!p || right <= left || bottom <= top) return;
  // Save and restore keep the caller's pen and brush on a shared painter, since Prepare changes
  // them.
  p->save();
  if (Brush.Style != bsClear) p->fillRect(left, top, right - left, bottom - top, ColorToQColor(Brush.Color));
  if (Pen.Style != psClear) {
    Prepare(*p, true, false);
    p->drawRect(left, top, right - left - 1, bottom - top - 1);
  }
  p->restore();
}

// Curved figures are laid down pixel by pixel, so that they keep to their box exactly
// whatever the painter's rasteriser does: a pixel belongs to the figure when its centre lies
// inside it, and a solid pen takes the figure's pixels that touch the outside edge-on.
void TCanvas::DrawCurved(int left, int top, int right, int bottom,
                         const std::function<bool(double, double)>& inside) {
  QPainter* p = Painter();
  if (!p || right <= left || bottom <= top) return;
  const bool outline = Pen.Style != psClear;
  const bool fill = Brush.Style != bsClear;
  // With neither a pen nor a brush nothing would be painted, so the pixel scan is skipped.
  if (!outline && !fill) return;
  const QColor penColor = ColorToQColor(Pen.Color);
  const QColor brushColor = ColorToQColor(Brush.Color);
  // A pixel counts when it lies in the box and its centre passes the shape test. Pixels outside
  // the box never count, so the box edges cut the figure.
  const auto in = [&](int x, int y) {
    return x >= left && x < right && y >= top && y < bottom && inside(x + 0.5, y + 0.5);
  };
  // 0: outside, 1: filled, 2: outline.
  const auto kind = [&](int x, int y) {
    if (!in(x, y)) return 0;
    // A pixel is outline when any of its four edge neighbours is outside; diagonal neighbours are
    // not checked. Without a pen, every inside pixel is fill.
    if (outline && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))) return 2;
    return 1;
  };
  // Each row is split into runs of the same kind, and each run is painted with one fillRect. A
  // 20-pixel filled span between two outline pixels therefore costs three calls rather than
  // twenty-two.
  for (int y = top; y < bottom; ++y) {
    int x = left;
    while (x < right) {
      const int k = kind(x, y);
      int end = x + 1;
      while (end < right && kind(end, y) == k) ++end;
      if (k == 2) p->fillRect(x, y, end - x, 1, penColor);
      // Inside pixels stay unpainted when only the pen is set, which gives a hollow figure.
      if (k == 1 && fill) p->fillRect(x, y, end - x, 1, brushColor);
      x = end;
    }
  }
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                        int cornerHeight) {
  // Corner radii are half the corner sizes, clamped to the box: in a 20-wide box, cornerWidth 8
  // gives a = 4, and cornerWidth 50 gives a = 10.
  const double a = std::min(std::max(cornerWidth, 0), right - left) / 2.0;
  const double b = std::min(std::max(cornerHeight, 0), bottom - top) / 2.0;
  DrawCurved(left, top, right, bottom, [=](double x, double y) {
    // A zero radius makes every pixel inside, so a plain rectangle is drawn through the pixel
    // path.
    if (a <= 0 || b <= 0) return true;
    // Within a corner's square the quarter ellipse decides.
    const double cx = x < left + a ? left + a : x > right - a ? right - a : x;
    const double cy = y < top + b ? top + b : y > bottom - b ? bottom - b : y;
    const double dx = (x - cx) / a;
    const double dy = (y - cy) / b;
    return dx * dx + dy * dy <= 1.0;
  });
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  // The box centre and half-sizes serve as the ellipse's centre and semi-axes. For (0, 0, 10, 6)
  // the centre is (5, 3), a = 5 and b = 3; pixel (0, 3), whose centre is (0.5, 3.5), gives 0.81 +
  // 0.03 <= 1, so it is inside. A zero-width box never reaches the division because DrawCurved
  // returns first.
  const double cx = (left + right) / 2.0;
  const double cy = (top + bottom) / 2.0;
  const double a = (right - left) / 2.0;
  const double b = (bottom - top) / 2.0;
  DrawCurved(left, top, right, bottom, [=](double x, double y) {
    const double dx = (x - cx) / a;
    const double dy = (y - cy) / b;
    return dx * dx + dy * dy <= 1.0;
  });
}

void TCanvas::FillRect(const TRect& r) {
  QPainter* p = Painter();
  // Uses only the brush: a clear brush fills nothing, and no outline is drawn.
  if (!p || Brush.Style == bsClear) return;
  p->fillRect(r.Left, r.Top, r.Width(), r.Height(), ColorToQColor(Brush.Color));
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  QPainter* p = Painter();
  if (!p) return;
  p->save();
  p->setFont(Font.ToQFont());
  p->setPen(ColorToQColor(Font.Color()));
  const QFontMetrics metrics(p->font());
  // y is the top of the text, but drawText takes a baseline, so the font's ascent is added.
  p->drawText(x, y + metrics.ascent(), text);
  p->restore();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (graphic && !graphic->Empty()) {
    // Draws at the graphic's own size with its top-left corner at (x, y); a null or empty graphic
    // draws nothing.
    graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
  }
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (graphic && !graphic->Empty()) graphic->Draw(*this, r);
}

void TCanvas::DrawImage(const TRect& dest, const QImage& image) {
  QPainter* p = Painter();
  if (!p || image.isNull()) return;
  const QRect target(dest.Left, dest.Top, dest.Width(), dest.Height());
  // Matching sizes draw unscaled. Otherwise the image is stretched with nearest-pixel sampling, so
  // enlarged pixels stay sharp, and the render hint is restored afterwards.
  if (target.size() == image.size()) {
    p->drawImage(target.topLeft(), image);
  } else {
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(target, image);
    p->restore();
  }
}

// A canvas over a plain painter has no pixel store, so reads give black and writes are ignored;
// TBitmapCanvas overrides both.
TColor TCanvas::Pixel(int, int) { return clBlack; }
void TCanvas::SetPixel(int, int, TColor) {}

// ---- TGraphic

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

// OnChange receives the graphic itself; TPicture uses this to pass the notice on.
void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TBitmap

// A canvas over the bitmap's own image. Its painter is opened on first use and closed
// whenever the image is resized or its bytes are handed out.
class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  // Holds a reference to the bitmap's FImage, so it sees every replacement of that image and must
  // not outlive the bitmap.
  explicit TBitmapCanvas(QImage& image) : FImage(image) {}
  // Ends the painter before the image it paints on is destroyed.
  ~TBitmapCanvas() override { End(); }
  QPainter* Painter() override {
    if (FImage.isNull()) return nullptr;
    // The painter begins lazily on the first drawing after each End. A null image yields no
    // painter, so drawing on an empty bitmap does nothing.
    if (!FPainter.isActive()) FPainter.begin(&FImage);
    return &FPainter;
  }
  void End() {
    if (FPainter.isActive()) FPainter.end();
  }
  TColor Pixel(int x, int y) override {
    // Ending the painter first finishes any drawing into the image before its pixels are read; the
    // next drawing call begins the painter again.
    End();
    // Coordinates outside the image read as black.
    if (!FImage.valid(x, y)) return clBlack;
    return QColorToColor(QColor::fromRgb(FImage.pixel(x, y)));
  }
  void SetPixel(int x, int y, TColor color) override {
    End();
    // Writes outside the image are dropped, and the colour is stored as opaque RGB.
    if (FImage.valid(x, y)) FImage.setPixel(x, y, ColorToQColor(color).rgb());
  }

 private:
  QImage& FImage;
  QPainter FPainter;
};

// FImage is declared before FCanvas, so it exists when the canvas takes its reference, and it is
// destroyed only after the canvas has ended its painter.
TBitmap::TBitmap() : FCanvas(std::make_unique<TBitmapCanvas>(FImage)) {}
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // Negative sizes count as zero. An unchanged size returns without a notice, but a null image
  // asked for 0 by 0 still goes on and reports a change.
  if (width == Width() && height == Height() && !FImage.isNull()) return;
  // The painter is ended before FImage is replaced, so it never paints into a released image.
  FCanvas->End();
  if (width == 0 || height == 0) {
    FImage = QImage();
  } else {
    // The new image starts black and receives the old one at its top-left corner: going from 4 by
    // 4 to 6 by 2 keeps the top two rows and leaves columns 4 and 5 black.
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(Qt::black);
    if (!FImage.isNull()) {
      QPainter p(&resized);
      p.drawImage(0, 0, FImage);
    }
    FImage = resized;
  }
  Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  // Pending drawing on this bitmap is finished before its image is handed to another canvas.
  FCanvas->End();
  canvas.DrawImage(rect, FImage);
}

void TBitmap::LoadFromBytes(const QByteArray& data) {
  QImage image;
  // Qt picks the decoder from the data, so any format Qt reads is accepted. On failure the
  // exception is thrown before anything changes, and the current image stays.
  if (!image.loadFromData(data)) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
  FCanvas->End();
  // Converting to RGB32 gives the row layout ScanLine callers expect and drops any alpha.
  FImage = image.convertToFormat(QImage::Format_RGB32);
  Changed();
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  // Fields are set directly on the fresh copy, which has no listener yet.
  copy->FImage = FImage;
  copy->SetTransparent(Transparent());
  return copy;
}

void TBitmap::Assign(TPersistent* source) {
  auto* other = qobject_cast<TBitmap*>(source);
  if (!other) return TGraphic::Assign(source);
  // Both canvases are ended so that no painter is active on either image while it is copied or
  // replaced. Only the image is copied.
  FCanvas->End();
  other->FCanvas->End();
  FImage = other->FImage;
  Changed();
}

TCanvas& TBitmap::Canvas() { return *FCanvas; }

uchar* TBitmap::ScanLine(int y) {
  FCanvas->End();
  // An empty bitmap has no valid row, so any index throws. The returned pointer addresses this
  // image's own row and stops belonging to it once SetSize, LoadFromBytes or Assign replaces the
  // image.
  if (y < 0 || y >= Height()) throw EInvalidGraphic(QStringLiteral("Scan line index out of range"));
  return FImage.scanLine(y);
}

const QImage& TBitmap::Image() {
  // Ending the painter makes the returned image include all drawing done through Canvas.
  FCanvas->End();
  return FImage;
}

// ---- TIcon

void TIcon::Draw(TCanvas& canvas, const TRect& rect) { canvas.DrawImage(rect, FImage); }

// The bytes are always read as an ico file, through a buffer over the data. A failed read throws
// and keeps the current image.
void TIcon::LoadFromBytes(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  QImageReader reader(&buffer, "ico");
  QImage image = reader.read();
  if (image.isNull()) throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
  FImage = image;
  Changed();
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>();
  copy->FImage = FImage;
  return copy;
}

// ---- TPicture

namespace {
struct GraphicFormat {
  QString extension;
  QString description;
  QString className;
  TPicture::GraphicFactory factory;
};

// A function-local static builds the registry on first use, so registration works from any
// start-up code regardless of static initialisation order. Entries keep their registration order.
QList<GraphicFormat>& Formats() {
  static QList<GraphicFormat> formats;
  return formats;
}

// Returns the first entry with the class name; one class may be registered under several
// extensions, as TJPEGImage is for jpeg and jpg. The pointer stays valid only until the list is
// next modified.
const GraphicFormat* FindFormatByClass(const QString& className) {
  for (const GraphicFormat& f : Formats()) {
    if (f.className == className) return &f;
  }
  return nullptr;
}
}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const QString& extension, const QString& description,
                                  const QString& className, GraphicFactory factory) {
  // Extensions are stored lowercased, and there is at most one entry per extension: registering an
  // existing extension replaces that entry in place and keeps its position.
  const QString ext = extension.toLower();
  for (GraphicFormat& f : Formats()) {
    if (f.extension == ext) {
      f = GraphicFormat{ext, description, className, std::move(factory)};
      return;
    }
  }
  Formats().append(GraphicFormat{ext, description, className, std::move(factory)});
}

bool TPicture::IsGraphicClassRegistered(const QString& className) {
  return FindFormatByClass(className) != nullptr;
}

QString TPicture::FileFormatDescription(const QString& extension) {
  for (const GraphicFormat& f : Formats()) {
    // The argument is lowercased before comparing, so the lookup ignores case; an unknown
    // extension gives an empty string.
    if (f.extension == extension.toLower()) return f.description;
  }
  return {};
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::TakeGraphic(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  // The picture owns the graphic and hooks its OnChange, so edits made to the graphic, such as a
  // new transparency, reach the picture's own listeners. Assigning FGraphic destroys the previous
  // graphic.
  if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
  // A change is reported even when the picture is emptied.
  Changed();
}

// The graphic is cloned, so the caller keeps ownership of what it passed in.
void TPicture::SetGraphic(TGraphic* graphic) { TakeGraphic(graphic ? graphic->Clone() : nullptr); }

void TPicture::Clear() { TakeGraphic(nullptr); }

void TPicture::Assign(TPersistent* source) {
  if (!source) return Clear();
  // A picture without a graphic passes nullptr on, which empties this one.
  if (auto* other = qobject_cast<TPicture*>(source)) return SetGraphic(other->Graphic());
  if (auto* graphic = qobject_cast<TGraphic*>(source)) return SetGraphic(graphic);
  TPersistent::Assign(source);
}

void TPicture::ReadRecord(const QString& graphicClass, const QByteArray& data) {
  const GraphicFormat* format = FindFormatByClass(graphicClass);
  if (!format) {
    throw EReadError(QStringLiteral("Unknown graphic class %1: no such picture format is registered")
                         .arg(graphicClass));
  }
  // The new graphic is loaded before it replaces the current one, so data that makes LoadFromBytes
  // throw leaves the picture unchanged.
  std::unique_ptr<TGraphic> graphic = format->factory();
  graphic->LoadFromBytes(data);
  TakeGraphic(std::move(graphic));
}

void TPicture::LoadFromFile(const QString& fileName) {
  // A name without a suffix gives an empty extension and so the unknown-extension error.
  const QString ext = QFileInfo(fileName).suffix().toLower();
  const GraphicFormat* format = nullptr;
  for (const GraphicFormat& f : Formats()) {
    // Registration keeps extensions unique, so at most one entry matches.
    if (f.extension == ext) format = &f;
  }
  if (!format) throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EInvalidGraphic(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()));
  }
  // As in ReadRecord, the picture changes only after the file's bytes have loaded without error.
  std::unique_ptr<TGraphic> graphic = format->factory();
  graphic->LoadFromBytes(file.readAll());
  TakeGraphic(std::move(graphic));
}
