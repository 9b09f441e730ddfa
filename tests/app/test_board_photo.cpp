// The board photograph against the description's rings: what a ring circles must be drawn
// under it. Reads the compiled-in photograph as the main window loads it.
#include "Jpeg.h"
#include "TestSupport.h"
#include "template.h"

#include <QImage>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Black plastic (header shrouds, jumper bases): dark and without the solder mask's green cast,
// which stays even in the parts' shadows.
bool IsPlastic(QRgb c) {
  const int r = qRed(c), g = qGreen(c), b = qBlue(c);
  return std::max({r, g, b}) < 80 && std::abs(g - r) < 16 && std::abs(g - b) < 16;
}

// The jumper cap's blue.
bool IsCap(QRgb c) {
  return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 50;
}

const QImage& Photo(const TMainForm& form) {
  auto* jpeg = dynamic_cast<TJPEGImage*>(form.BoardImage1->Picture()->Graphic());
  if (!jpeg) throw std::runtime_error("the board image holds no JPEG");
  return jpeg->Image();
}

QRect Box(const TControl* c) {
  return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

}  // namespace

using BoardPhotoTest = AppTest;

// A header is one band of rows that are at least a third black plastic. It must lie strictly inside
// the ring's box on all four sides, so that no ring cuts a header and no header is shared.
TEST_F(BoardPhotoTest, EachPortRingCirclesAWholeHeaderOfItsOwn) {
  TMainForm form(nullptr);
  const QImage& photo = Photo(form);
  ASSERT_EQ(photo.size(), QSize(600, 549));
  for (const TControl* ring : {form.DataHighlight0, form.DataHighlight1, form.DataHighlight}) {
    const std::string name = ring->Name().toStdString();
    const QRect box = Box(ring) & photo.rect();
    // Bands of plastic rows; the board's edge shows as a thin one, which is no header.
    std::vector<std::pair<int, int>> bands;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      int dark = 0;
      for (int x = box.left(); x <= box.right(); ++x) dark += IsPlastic(photo.pixel(x, y));
      if (dark * 3 < box.width()) continue;  // the gold pin rows break the plastic
      if (bands.empty() || bands.back().second != y - 1)
        bands.push_back({y, y});
      else
        bands.back().second = y;
    }
    std::erase_if(bands, [](const auto& b) { return b.second - b.first < 5; });
    ASSERT_EQ(bands.size(), 1u) << name << ": " << bands.size() << " header bodies in rows "
                                << box.top() << "-" << box.bottom();
    const auto [first, last] = bands.front();
    EXPECT_GE(last - first, 30) << name << ": header rows " << first << "-" << last;
    EXPECT_GT(first, box.top()) << name << ": the header runs out of the ring's top edge";
    EXPECT_LT(last, box.bottom()) << name << ": the header runs out of the ring's bottom edge";
    // Along the body's middle row, between the pin rows, both ends of the plastic lie inside.
    const int mid = (first + last) / 2;
    int left = -1, right = -1;
    for (int x = box.left(); x <= box.right(); ++x) {
      if (!IsPlastic(photo.pixel(x, mid))) continue;
      if (left < 0) left = x;
      right = x;
    }
    EXPECT_GT(left, box.left()) << name << ": the header runs out of the ring's left edge";
    EXPECT_LT(right, box.right()) << name << ": the header runs out of the ring's right edge";
    EXPECT_GE(right - left, box.width() / 2)
        << name << ": body at y " << mid << " spans " << left << "-" << right;
  }
}

// The popup draws the row turned a half turn, "GND" left and "+5V" right, with the start state
// "Pulled Up" putting the cap on the right two pins. The board must look the same: every cap
// sits right of the jumper base, leaving the left (GND) pin bare.
TEST_F(BoardPhotoTest, PullJumperCapsSitOnTheRightAsThePopupShowsThem) {
  TMainForm form(nullptr);
  ASSERT_EQ(form.Label14->Caption(), QStringLiteral("GND"));
  ASSERT_EQ(form.Label13->Caption(), QStringLiteral("+5V"));
  ASSERT_LT(form.Label14->Left(), form.Label13->Left())
      << "the popup's labels no longer read GND, +5V";
  ASSERT_TRUE(form.PullUpRadio->Checked());

  const QImage& photo = Photo(form);
  const QRect box = Box(form.PullHighlight) & photo.rect();
  const int y = box.center().y();
  // Column runs of cap blue along the row's middle line.
  std::vector<std::pair<int, int>> caps;
  for (int x = box.left(); x <= box.right(); ++x) {
    if (!IsCap(photo.pixel(x, y))) continue;
    if (caps.empty() || caps.back().second < x - 2)
      caps.push_back({x, x});
    else
      caps.back().second = x;
  }
  ASSERT_EQ(caps.size(), 6u) << "jumper caps found on row " << y;
  for (const auto& [from, to] : caps) {
    int plasticLeft = 0, plasticRight = 0;
    for (int dx = 1; dx <= 12; ++dx) {
      for (int dy = -4; dy <= 4; ++dy) {
        plasticLeft += IsPlastic(photo.pixel(from - dx, y + dy));
        plasticRight += IsPlastic(photo.pixel(to + dx, y + dy));
      }
    }
    EXPECT_GT(plasticLeft, 40) << "cap at x " << from << "-" << to
                               << ": no bare base on its GND side";
    EXPECT_LT(plasticRight, 10) << "cap at x " << from << "-" << to
                                << ": bare base on its +5V side";
  }
}
