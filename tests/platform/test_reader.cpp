/*
 * Tests the description reader and component naming through a fixture form that has one published
 * field and handlers of two shapes. Read hands a text to ReadComponentDescription under the file
 * name fixture.form. ReadError catches EReadError and returns its message, so fault cases can look
 * for "fixture.form, line N, column M: …" as a substring. A class must be registered before a text
 * names it. The remaining tests check that data files must be plain files of bounded size, that
 * references resolve only once the whole text is read, that a failed read leaves its pieces with
 * the root, and that FindComponent's index follows renames and changes of owner.
 */
#include "ExtCtrls.h"
#include "Forms.h"
#include "Reader.h"
#include "StdCtrls.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

// A form with one published field and handlers of two shapes, for fixture descriptions.
class TFixtureForm : public TForm {
  Q_OBJECT
  Q_PROPERTY(TPanel* Panel1 MEMBER Panel1 DESIGNABLE false)
 public:
  using TForm::TForm;
  // The reader binds this field to the child entry named Panel1. The "field of the wrong class"
  // case shows that a child of another class under that name is refused, not stored here.
  TPanel* Panel1 = nullptr;
  // Each SomethingClick call appends "click:" plus the sender's object name, in call order. This
  // lets one list show which events reached the handler and in what sequence.
  QStringList calls;
 public slots:
  void SomethingClick(TObject* Sender) { calls << QStringLiteral("click:") + Sender->objectName(); }
  // Its single int parameter fits no event shape, so naming it for OnCreate must raise the "does
  // not fit" fault.
  void WrongShape(int) {}
};

namespace {
// dir is the folder where data files named by the text are looked up; by default it is the system
// temporary folder.
void Read(TComponent* root, const QString& text, const QString& dir = QDir::tempPath()) {
  ReadComponentDescription(root, text, QStringLiteral("fixture.form"), dir);
}

// Each call reads into a new form, so no case sees components or names left by an earlier one.
std::string ReadError(const QString& text, const QString& dir = QDir::tempPath()) {
  TFixtureForm form(nullptr);
  try {
    Read(&form, text, dir);
  } catch (const EReadError& e) {
    return e.Message().toStdString();
  }
  // A text that reads without fault yields "no error", which never contains "fixture.form, ", so a
  // fault case expecting a message fails and prints this.
  return "no error";
}
}  // namespace

TEST(Reader, ReadsEveryKindOfValue) {
  RegisterClass<TPanel>();
  RegisterClass<TLabel>();
  TFixtureForm form(nullptr);
  // The caption joins four pieces: 'It''s ' (a doubled quote stands for one quote), #65 (a decimal
  // character code), #$42 (a hexadecimal one), and, after +, ' joined'. The handler is named in
  // lower case as somethingclick, yet it binds to SomethingClick.
  Read(&form, QStringLiteral(R"(// a comment
object Fixture: TFixtureForm
  Caption = 'It''s '#65#$42 + ' joined'
  Color = $00C0FFEE
  Font.Height = -13
  Font.Style = [fsBold, fsItalic]
  OnCreate = SomethingClick
  object Panel1: TPanel
    Left = -5
    Top = 7
    Anchors = [akLeft, akBottom]
    Align = alTop
    Color = clRed
    BevelOuter = bvLowered
    OnClick = somethingclick
    object Label1: TLabel
      Caption = 'a label'
    end
  end
end
)"));
  EXPECT_EQ(form.Name(), QStringLiteral("Fixture"));
  EXPECT_EQ(form.Caption(), QStringLiteral("It's A") + QChar(0x42) + QStringLiteral(" joined"));
  EXPECT_EQ(form.Color(), 0x00C0FFEE);
  EXPECT_EQ(form.Font()->Height(), -13);
  EXPECT_EQ(form.Font()->Style(), TFontStyles(fsBold) | fsItalic);
  ASSERT_NE(form.Panel1, nullptr) << "the published field is bound by name";
  EXPECT_EQ(form.Panel1->Owner(), &form);
  EXPECT_EQ(form.Panel1->Parent(), &form);
  EXPECT_EQ(form.Panel1->Left(), -5);
  EXPECT_EQ(form.Panel1->Anchors(), TAnchors(akLeft) | akBottom);
  EXPECT_EQ(form.Panel1->Align(), alTop);
  EXPECT_EQ(form.Panel1->Color(), clRed);
  EXPECT_EQ(form.Panel1->BevelOuter(), bvLowered);
  // IsLoading being false after the read shows that Loaded ran on the child.
  EXPECT_FALSE(form.Panel1->IsLoading()) << "Loaded ran";
  auto* label = qobject_cast<TLabel*>(form.FindComponent(QStringLiteral("Label1")));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Parent(), form.Panel1);
  EXPECT_EQ(label->Owner(), &form);

  // The bound handler carries the name as the form declares it, not as the text spelled it, and
  // its data is the form itself.
  EXPECT_EQ(form.Panel1->OnClick().Name(), QStringLiteral("SomethingClick"));
  EXPECT_EQ(form.Panel1->OnClick().Data(), &form);
  form.Panel1->Click();
  // OnCreate is not fired by the read itself; it runs when AfterConstruction is called here. That
  // is why click:Fixture comes after click:Panel1.
  form.AfterConstruction();
  EXPECT_EQ(form.calls, QStringList({QStringLiteral("click:Panel1"), QStringLiteral("click:Fixture")}));
}

TEST(Reader, ReportsEachFaultWithItsPlace) {
  RegisterClass<TPanel>();
  const QString head = QStringLiteral("object Fixture: TFixtureForm\n");
  const struct {
    const char* name;
    QString text;
    const char* expected;
  } cases[] = {
      {"unknown class", head + "  object P: TNoSuchPanel\n  end\nend\n", "line 2, column 13: class TNoSuchPanel not found"},
      {"unknown property", head + "  Colour = clRed\nend\n", "line 2, column 3: TFixtureForm has no property Colour"},
      {"unpublished property", head + "  object I: TBoardImage\n    Color = clRed\n  end\nend\n", "line 3, column 5: TBoardImage has no property Color"},
      {"bad enumeration", head + "  WindowState = wsHuge\nend\n", "line 2, column 17: invalid value wsHuge for property WindowState"},
      {"bad set member", head + "  Font.Style = [fsBold, fsShiny]\nend\n", "line 2, column 16: invalid value [fsBold, fsShiny]"},
      {"string for integer", head + "  Left = 'ten'\nend\n", "line 2, column 10: invalid value a string for property Left: an integer expected"},
      {"unknown colour", head + "  Color = clSunset\nend\n", "line 2, column 11: invalid value clSunset"},
      {"missing value", head + "  Left =\nend\n", "line 3, column 1: a value expected but 'end' found"},
      {"unterminated string", head + "  Caption = 'open\nend\n", "line 2, column 13: unterminated string"},
      {"missing end", head + "  Left = 1\n", "line 3, column 1: the text ends inside entry Fixture (line 1, column 1): its 'end' is missing"},
      {"missing end of a child", head + "  object P: TPanel\n    Left = 1\n  object Q: TPanel\n  end\nend\n",
       "line 2, column 3: entry P has no 'end' of its own: the 'end' at line 6, column 1 closes it, though indented for an "
       "entry further out, and the text ends with entry Fixture left open"},
      {"bad enumeration, its values", head + "  WindowState = wsHuge\nend\n",
       "line 2, column 17: invalid value wsHuge for property WindowState: one of TWindowState (wsNormal, wsMinimized, wsMaximized) expected"},
      {"bad set member, the members", head + "  Font.Style = [fsBold, fsShiny]\nend\n",
       "line 2, column 16: invalid value [fsBold, fsShiny] for property Font.Style: members of TFontStyle (fsBold, fsItalic, fsUnderline, fsStrikeOut) expected"},
      {"text after end", head + "end\nend\n", "line 3, column 1: text after the end of the description"},
      {"property after child", head + "  object P: TPanel\n  end\n  Left = 1\nend\n", "line 4, column 3: property Left after a child object"},
      {"wrong root class", QStringLiteral("object Fixture: TOtherForm\nend\n"), "line 1, column 17: the description is of a TOtherForm, not of a TFixtureForm"},
      {"duplicate name", head + "  object P: TPanel\n  end\n  object P: TPanel\n  end\nend\n", "line 4, column 3: A component named P already exists"},
      {"invalid name", head + "  object 9P: TPanel\n  end\nend\n", "line 2, column 10: a component name expected but a number found"},
      {"unresolved reference", head + "  Menu = NoMenu\nend\n", "line 2, column 10: component NoMenu not found"},
      {"reference of the wrong class", head + "  Menu = P\n  object P: TPanel\n  end\nend\n", "line 2, column 10: P is a TPanel, but property Menu needs a TMainMenu"},
      {"unknown handler", head + "  OnCreate = NoSuchClick\nend\n", "line 2, column 14: TFixtureForm has no handler NoSuchClick"},
      {"handler of the wrong shape", head + "  OnCreate = WrongShape\nend\n", "line 2, column 14: handler WrongShape of TFixtureForm does not fit OnCreate"},
      {"field of the wrong class", head + "  object Panel1: TLabel\n  end\nend\n", "line 2, column 18: field Panel1 of TFixtureForm holds a TPanel, not a TLabel"},
      {"control outside a window", head + "  object M: TMainMenu\n    object P: TPanel\n    end\n  end\nend\n", "line 3, column 5: Control P cannot be placed on M"},
      {"record on a plain property", head + "  Caption = TJPEGImage from 'board.jpg'\nend\n", "line 2, column 13: invalid value a data record"},
      {"record leaving its folder", head + "  object I: TBoardImage\n    Picture = TJPEGImage from '../board.jpg'\n  end\nend\n", "line 3, column 15: the data file '../board.jpg' is named with a folder: name it by its file name alone"},
      {"missing record file", head + "  object I: TBoardImage\n    Picture = TJPEGImage from 'none.jpg'\n  end\nend\n", "line 3, column 15: cannot read the data file 'none.jpg'"},
  };
  // TMainMenu must be registered before the loop, because the menu and reference cases name it.
  RegisterClass<TMainMenu>();
  for (const auto& c : cases) {
    const std::string error = ReadError(c.text);
    EXPECT_NE(error.find(std::string("fixture.form, ") + c.expected), std::string::npos)
        << c.name << "\n  got: " << error;
  }
}

// A description from someone's folder names a file there: whatever sits under that name, the
// reader neither waits for ever nor reads without end.
TEST(Reader, DataFilesAreOnlyPlainFilesOfBoundedSize) {
  const QString text = QStringLiteral(
      "object Fixture: TFixtureForm\n  object I: TBoardImage\n    Picture = TJPEGImage from 'board.jpg'\n  end\nend\n");
  const struct {
    const char* name;
    std::function<bool(const QString& path)> make;  // puts it at path
    const char* expected;
  } cases[] = {
      {"a pipe", [](const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
       "the data file 'board.jpg' is not a regular file"},
      {"an endless device", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); },
       "the data file 'board.jpg' is not a regular file"},
      {"a folder", [](const QString& path) { return QDir().mkdir(path); }, "the data file 'board.jpg' is not a regular file"},
      {"a file past the limit",
       [](const QString& path) {
         QFile file(path);
         // Growing an empty file to one byte past MaxDataFileSize gives a size the reader must
         // refuse without reading it.
         return file.open(QIODevice::WriteOnly) && file.resize(MaxDataFileSize + 1);
       },
       "the data file 'board.jpg' is larger than the limit of 64 MiB"},
      // The photograph padded after its end to exactly the limit: read, and decoded as it is.
      {"a photograph of exactly the limit",
       [](const QString& path) {
         QFile file(path);
         // A copy taken from a Qt resource can come out read-only, so owner write permission is
         // granted before the file is opened. The file is then padded after the image data to
         // exactly MaxDataFileSize, which the reader must still accept.
         return QFile::copy(QStringLiteral(":/assets/board.jpg"), path) &&
                file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) && file.open(QIODevice::ReadWrite) &&
                file.resize(MaxDataFileSize);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    // Each case gets its own temporary folder, removed when the loop body ends, so one case's
    // board.jpg never meets the next case's.
    QTemporaryDir dir;
    ASSERT_TRUE(c.make(dir.filePath(QStringLiteral("board.jpg")))) << c.name;
    const std::string error = ReadError(text, dir.path());
    // A null expected message marks the one case that must read without any fault.
    if (!c.expected) {
      EXPECT_EQ(error, "no error") << c.name;
      continue;
    }
    EXPECT_NE(error.find(std::string("fixture.form, line 3, column 15: ") + c.expected), std::string::npos)
        << c.name << "\n  got: " << error;
  }
}

TEST(Reader, ReferencesResolveAfterTheWholeTextAndLoadedRunsLast) {
  RegisterClass<TMainMenu>();
  TFixtureForm form(nullptr);
  // Menu names LateMenu before LateMenu's own entry appears. The read only succeeds because
  // references are resolved after the whole text.
  Read(&form, QStringLiteral("object Fixture: TFixtureForm\n  Menu = LateMenu\n  object LateMenu: TMainMenu\n  end\nend\n"));
  ASSERT_NE(form.Menu(), nullptr);
  EXPECT_EQ(form.Menu()->Name(), QStringLiteral("LateMenu"));
  EXPECT_FALSE(form.IsLoading());
}

TEST(Reader, AFailedReadLeavesNothingBehind) {
  RegisterClass<TPanel>();
  TFixtureForm form(nullptr);
  EXPECT_THROW(Read(&form, QStringLiteral("object Fixture: TFixtureForm\n  object A: TPanel\n  end\n  object B: TNoSuch\n  end\nend\n")),
               EReadError);
  // What was built belongs to the form and goes with it; nothing was shown.
  EXPECT_EQ(form.ComponentCount(), 1);
  EXPECT_FALSE(form.Showing());
}

// Names are found through an index: it must follow renames, removals and changes of owner.
TEST(Components, FindComponentFollowsRenamesRemovalsAndOwners) {
  TComponent owner(nullptr), other(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName(QStringLiteral("Alpha"));
  // Lookup ignores case, so "aLPHA" finds the component named Alpha.
  EXPECT_EQ(owner.FindComponent(QStringLiteral("aLPHA")), a);
  a->SetName(QStringLiteral("Beta"));
  EXPECT_EQ(owner.FindComponent(QStringLiteral("Alpha")), nullptr);
  EXPECT_EQ(owner.FindComponent(QStringLiteral("beta")), a);
  // An empty name takes the component out of the index.
  a->SetName(QString());
  EXPECT_EQ(owner.FindComponent(QStringLiteral("Beta")), nullptr);
  a->SetName(QStringLiteral("Beta"));

  // A component of the same name arriving from another owner: the first one stays found,
  // and the newcomer once the first has gone.
  auto* b = new TComponent(&other);
  b->SetName(QStringLiteral("BETA"));
  // InsertComponent moves b from other to owner. Owner already holds a under the same name, so a
  // stays the one found until it is deleted.
  owner.InsertComponent(b);
  EXPECT_EQ(other.FindComponent(QStringLiteral("Beta")), nullptr);
  EXPECT_EQ(owner.FindComponent(QStringLiteral("Beta")), a);
  delete a;
  EXPECT_EQ(owner.FindComponent(QStringLiteral("Beta")), b);
  delete b;
  EXPECT_EQ(owner.FindComponent(QStringLiteral("Beta")), nullptr);
  // Deleting each component removes it both from owner's index and from its component list.
  EXPECT_EQ(owner.ComponentCount(), 0);
}

// A name is a letter or underscore, then letters, digits and underscores, in ASCII; anything
// else is refused and leaves the old name in place.
TEST(Components, NamesAreIdentifiers) {
  const struct {
    const char16_t* name;
    bool valid;
  } cases[] = {
      {u"A", true},      {u"_", true},       {u"Label_2", true}, {u"z9_Z", true},
      {u"1abc", false},  {u"a-b", false},    {u"a b", false},    {u"a.b", false},
      {u"\u00e9t", false}, {u"a\u00e9", false}, {u"a9\u0660", false}, {u"a/", false},
  };
  // Each case starts from a component named Before, so a refused name can be seen leaving the old
  // name in place.
  for (const auto& c : cases) {
    // The cases include non-ASCII letters and digits, which fail the ASCII-only rule even where
    // they are letters or digits.
    const QString name = QString::fromUtf16(c.name);
    TComponent component(nullptr);
    component.SetName(QStringLiteral("Before"));
    if (c.valid) {
      EXPECT_NO_THROW(component.SetName(name)) << name.toStdString();
      EXPECT_EQ(component.Name(), name) << name.toStdString();
    } else {
      EXPECT_THROW(component.SetName(name), EComponentError) << name.toStdString();
      EXPECT_EQ(component.Name(), QStringLiteral("Before")) << name.toStdString();
    }
  }
}

#include "test_reader.moc"
