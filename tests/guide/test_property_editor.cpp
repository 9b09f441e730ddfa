// The designer's property editor on the real description: its rows are the published properties
// with the values the writer writes, each edit one step that changes just its lines, a refused
// edit nothing but a box that says why, the highlight's own RadioPanel boxes, the editors each
// kind of value gets, and the rows following the document through a change and its undo.
#include "Document.h"
#include "PropertyEditor.h"
#include "SetupCtrls.h"
#include "TestSupport.h"
#include "Writer.h"
#include "template.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {
using PropertyEditor = AppTest;

// The row of a property path, found by the labels the author sees ("Font" then "Height").
QTreeWidgetItem* ItemOf(TPropertyEditor& editor, const QString& path) {
  for (QTreeWidgetItemIterator it(editor.Tree()); *it; ++it) {
    QStringList labels;
    for (QTreeWidgetItem* i = *it; i; i = i->parent()) labels.prepend(i->text(0));
    if (labels.join(QLatin1Char('.')) == path) return *it;
  }
  return nullptr;
}

// The rows the tree shows, as paths; a set's members (rows under a "[...]" value) are not rows.
QStringList ShownPaths(TPropertyEditor& editor) {
  QStringList paths;
  for (QTreeWidgetItemIterator it(editor.Tree()); *it; ++it) {
    if ((*it)->parent() && (*it)->parent()->text(1).startsWith(QLatin1Char('['))) continue;
    QStringList labels;
    for (QTreeWidgetItem* i = *it; i; i = i->parent()) labels.prepend(i->text(0));
    paths << labels.join(QLatin1Char('.'));
  }
  return paths;
}

// What the writer says a component has: its lines in DescribeComponentTree, path to value.
std::map<QString, QString> Described(TMainForm* form, const QString& name) {
  std::map<QString, QString> values;
  const QStringList lines = DescribeComponentTree(form).split(QLatin1Char('\n'));
  qsizetype at = -1;
  for (qsizetype i = 0; i < lines.size() && at < 0; ++i) {
    if (lines[i].trimmed().startsWith(name + QLatin1Char(':'))) at = i;
  }
  for (qsizetype i = at + 1; at >= 0 && i < lines.size(); ++i) {
    const qsizetype eq = lines[i].indexOf(QLatin1String(" = "));
    if (eq < 0) break;  // the first child's entry
    values[lines[i].left(eq).trimmed()] = lines[i].mid(eq + 3);
  }
  return values;
}

// The stored lines of an entry in the text, "Left" to "152", up to its first child or end.
std::map<QString, QString> Stored(const QString& text, const QString& name) {
  std::map<QString, QString> values;
  const QStringList lines = text.split(QLatin1Char('\n'));
  qsizetype at = -1;
  for (qsizetype i = 0; i < lines.size() && at < 0; ++i) {
    if (lines[i].trimmed().startsWith(QStringLiteral("object %1:").arg(name))) at = i;
  }
  for (qsizetype i = at + 1; at >= 0 && i < lines.size(); ++i) {
    const qsizetype eq = lines[i].indexOf(QLatin1String(" = "));
    if (eq < 0) break;
    values[lines[i].left(eq).trimmed()] = lines[i].mid(eq + 3);
  }
  return values;
}

// The text with each (find, replace) made once, the first find after the entry's 'object'.
QString Edited(QString text, const QString& entry,
               const std::vector<std::pair<const char*, const char*>>& edits) {
  const qsizetype from = text.indexOf(QStringLiteral("object %1:").arg(entry));
  for (const auto& [find, replace] : edits) {
    const qsizetype at = text.indexOf(QLatin1String(find), from);
    if (at < 0) {
      ADD_FAILURE() << "not in the description: " << find;
      continue;
    }
    text.replace(at, qsizetype(strlen(find)), QLatin1String(replace));
  }
  return text;
}

// Every component of the form, the form first.
QStringList ComponentNames(TMainForm* form) {
  QStringList names{form->Name()};
  for (int i = 0; i < form->ComponentCount(); ++i) names << form->Components(i)->Name();
  return names;
}

const QRegularExpression kObjectRow(QStringLiteral("^\\(\\w+\\)$"));  // "(TFont)", "(TJPEGImage)"
}  // namespace

TEST_F(PropertyEditor, RowsAreThePublishedPropertiesByNameWithTheValuesAsTheDescriptionHasThem) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TPropertyEditor editor(&doc);
  editor.ShowComponent(QStringLiteral("PullHighlight"));

  // The writer's values, the name, and a row for each sub-object whose values are under it.
  const std::map<QString, QString> described =
      Described(doc.Form(), QStringLiteral("PullHighlight"));
  ASSERT_FALSE(described.empty());
  QStringList expected{QStringLiteral("Name")};
  for (const auto& [path, text] : described) {
    const QStringList parts = path.split(QLatin1Char('.'));
    for (int i = 1; i < parts.size(); ++i) expected << parts.mid(0, i).join(QLatin1Char('.'));
    expected << path;
  }
  expected.removeDuplicates();
  QStringList rows = editor.Properties();
  QStringList sortedRows = rows;
  sortedRows.sort();
  expected.sort();
  EXPECT_EQ(sortedRows, expected);
  for (const auto& [path, text] : described)
    EXPECT_EQ(editor.ValueText(path), text) << path.toStdString();
  EXPECT_EQ(editor.ValueText(QStringLiteral("Name")), QStringLiteral("PullHighlight"));

  // What the description stores reads the same in its row.
  const std::map<QString, QString> stored = Stored(doc.Text(), QStringLiteral("PullHighlight"));
  ASSERT_EQ(stored.size(), 6u);
  for (const auto& [path, text] : stored)
    EXPECT_EQ(editor.ValueText(path), text) << path.toStdString();

  // What the class keeps unpublished, though a base publishes it (its colour, caption, font),
  // is no row: the reader refuses it there.
  const QMetaObject* meta = doc.Form()->PullHighlight->metaObject();
  int hidden = 0;
  for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty last = meta->property(meta->indexOfProperty(meta->property(i).name()));
    if (last.isDesignable()) continue;
    ++hidden;
    EXPECT_FALSE(rows.contains(QLatin1String(last.name()))) << last.name();
  }
  EXPECT_GE(hidden, 5);

  // Sorted by name, case aside, a sub-object's rows right after its own; the tree shows the same.
  const auto key = [](const QString& path) { return path.toLower().split(QLatin1Char('.')); };
  for (qsizetype i = 1; i < rows.size(); ++i)
    EXPECT_LT(key(rows[i - 1]), key(rows[i]))
        << rows[i - 1].toStdString() << " / " << rows[i].toStdString();
  EXPECT_EQ(ShownPaths(editor), rows);
  for (const QString& path : rows) EXPECT_EQ(ItemOf(editor, path)->text(1), editor.ValueText(path));

  // The board image's photograph: a row, shown but not edited.
  editor.ShowComponent(QStringLiteral("BoardImage1"));
  EXPECT_EQ(editor.ValueText(QStringLiteral("Picture")), QStringLiteral("(TJPEGImage)"));
  EXPECT_FALSE(ItemOf(editor, QStringLiteral("Picture"))->flags() & Qt::ItemIsEditable);

  // Nothing chosen, several chosen, or a name the form lacks: no rows.
  for (const QString& name : {QString(), QStringLiteral("Nobody")}) {
    editor.ShowComponent(name);
    EXPECT_TRUE(editor.Properties().isEmpty());
    EXPECT_EQ(editor.Tree()->topLevelItemCount(), 0);
  }
}

TEST_F(PropertyEditor, EveryRowsTextSetAsItIsChangesNothing) {
  // Each value shown is description text that the reader takes back as the same value: on
  // every component, every row. A row the reader refuses, or one shown otherwise than written,
  // would change the text or make a box.
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  const QString original = doc.Text();
  TPropertyEditor editor(&doc);
  for (const QString& name : ComponentNames(doc.Form())) {
    editor.ShowComponent(name);
    ASSERT_FALSE(editor.Properties().isEmpty()) << name.toStdString();
    for (const QString& path : editor.Properties()) {
      const QString text = editor.ValueText(path);
      if (kObjectRow.match(text).hasMatch()) continue;
      EXPECT_TRUE(editor.SetValueText(path, text))
          << name.toStdString() << "." << path.toStdString();
      EXPECT_EQ(editor.ValueText(path), text) << name.toStdString() << "." << path.toStdString();
    }
  }
  EXPECT_EQ(doc.Text(), original);
  EXPECT_EQ(doc.UndoStack()->count(), 0);
  for (const RecordedBox& box : boxes->Boxes()) ADD_FAILURE() << box.text.toStdString();
}

TEST_F(PropertyEditor, EachEditChangesJustItsLinesAsOneStep) {
  struct Case {
    const char* name;
    const char* component;
    const char* property;
    const char* text;
    std::vector<std::pair<const char*, const char*>> lines;  // in the component's entry and on
  };
  const std::vector<Case> cases = {
      {"integer", "PullHighlight", "Left", "160", {{"      Left = 152\n", "      Left = 160\n"}}},
      {"text with quotes and &",
       "PullHighlight",
       "Title",
       "'&Pull ''Up'' & Down'",
       {{"      Title = '&Pull-Up Configuration'\n", "      Title = '&Pull ''Up'' & Down'\n"}}},
      {"enumeration, from its default",
       "PullHighlight",
       "HighlightType",
       "htOptions",
       {{"      Title = '&Pull-Up Configuration'\n",
         "      Title = '&Pull-Up Configuration'\n      HighlightType = htOptions\n"}}},
      {"set",
       "MainForm",
       "Font.Style",
       "[fsBold, fsItalic]",
       {{"  Font.Style = []\n", "  Font.Style = [fsBold, fsItalic]\n"}}},
      {"boolean, from its default",
       "PullHighlight",
       "CreatePopup",
       "False",
       {{"      Title = '&Pull-Up Configuration'\n",
         "      Title = '&Pull-Up Configuration'\n      CreatePopup = False\n"}}},
      {"boolean, back to its default",
       "PullUpRadio",
       "TabStop",
       "False",
       {{"      TabStop = True\n", ""}}},
      {"component reference",
       "BoardImage1",
       "First",
       "USBHighlight",
       {{"    First = PullHighlight\n", "    First = USBHighlight\n"}}},
      {"component reference cleared", "BoardImage1", "Menu", "", {{"    Menu = MainMenu1\n", ""}}},
      {"handler",
       "PullJumper",
       "OnClick",
       "PullRadioClick",
       {{"      OnClick = PullJumperClick\n", "      OnClick = PullRadioClick\n"}}},
      {"handler cleared", "PullNoRadio", "OnClick", "", {{"      OnClick = PullRadioClick\n", ""}}},
      {"colour by name",
       "MainForm",
       "Color",
       "clBtnFace",
       {{"  Color = clWhite\n", "  Color = clBtnFace\n"}}},
      {"colour by value",
       "MainForm",
       "Color",
       "$00123456",
       {{"  Color = clWhite\n", "  Color = $00123456\n"}}},
      {"sub-property",
       "MainForm",
       "Font.Height",
       "-13",
       {{"  Font.Height = -11\n", "  Font.Height = -13\n"}}},
      {"string list",
       "USBPanel",
       "Lines",
       "('one' 'it''s')",
       {{"    Lines = ('The USB connector on this board is a USB type B socket.')\n",
         "    Lines = (\n      'one'\n      'it''s')\n"}}},
      {"a non-visual component's place",
       "SetSup",
       "Left",
       "24",
       {{"    Left = 16\n", "    Left = 24\n"}}},
      {"name, and the references to it",
       "PullPanel",
       "Name",
       "PullUpPanel",
       {{"object PullPanel: TRadioPanel\n", "object PullUpPanel: TRadioPanel\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetCopy assets;
    TDesignDocument doc(assets.DescriptionPath());
    const QString original = doc.Text();
    TPropertyEditor editor(&doc);
    editor.ShowComponent(QLatin1String(c.component));
    const QString before = editor.ValueText(QLatin1String(c.property));

    ASSERT_TRUE(editor.SetValueText(QLatin1String(c.property), QLatin1String(c.text)));
    QString expected = Edited(original, QLatin1String(c.component), c.lines);
    if (QLatin1String(c.property) == QLatin1String("Name")) {
      // The highlight's reference follows the rename; the editor follows it too.
      expected.replace(QLatin1String("RadioPanel = PullPanel\n"),
                       QLatin1String("RadioPanel = PullUpPanel\n"));
      EXPECT_EQ(editor.ComponentName(), QStringLiteral("PullUpPanel"));
    }
    EXPECT_EQ(doc.Text().toStdString(), expected.toStdString());
    EXPECT_EQ(editor.ValueText(QLatin1String(c.property)), QLatin1String(c.text));
    ASSERT_EQ(doc.UndoStack()->count(), 1);
    EXPECT_EQ(doc.UndoStack()->undoText(), QStringLiteral("Set %1").arg(QLatin1String(c.property)));
    doc.UndoStack()->undo();
    EXPECT_EQ(doc.Text(), original);
    if (QLatin1String(c.property) != QLatin1String("Name")) {
      EXPECT_EQ(editor.ValueText(QLatin1String(c.property)), before);
    }
    for (const RecordedBox& box : boxes->Boxes()) ADD_FAILURE() << box.text.toStdString();
  }
}

TEST_F(PropertyEditor, ARefusedEditChangesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    const char* component;
    const char* property;
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"a place beyond the reader's bounds", "PullHighlight", "Left", "16385",
       "invalid value 16385 for property Left: a place from -16384 to 16384 pixels expected"},
      {"no such handler", "PullJumper", "OnClick", "Nope", "TMainForm has no handler Nope"},
      {"a handler of another shape", "PullHighlight", "OnMouseDown", "FormCreate",
       "handler FormCreate of TMainForm does not fit OnMouseDown"},
      {"no such enumeration name", "PullHighlight", "HighlightType", "htBogus",
       "one of THighlightType (htOptions, htSettings, htCalibration) expected"},
      {"no such set member", "MainForm", "Font.Style", "[fsBlink]",
       "members of TFontStyle (fsBold, fsItalic, fsUnderline, fsStrikeOut) expected"},
      {"a boolean misspelt", "PullHighlight", "CreatePopup", "Yes", "True or False expected"},
      {"a component of another class", "PullHighlight", "RadioPanel", "MainMenu1",
       "MainMenu1 is a TMainMenu, but property RadioPanel needs a TRadioPanel"},
      {"no such component", "BoardImage1", "First", "Nobody", "component Nobody not found"},
      {"a string left open", "PullHighlight", "Title", "'open", "unterminated string"},
      {"text after the value", "PullHighlight", "Title", "'a' 'b'", "text after the value"},
      {"nothing for a string", "PullHighlight", "Title", "",
       "invalid value (empty) for property Title: a string expected"},
      {"a name that is no identifier", "PullPanel", "Name", "9lives",
       "'9lives' is not a valid component name"},
      {"a name taken", "PullPanel", "Name", "USBPanel",
       "A component named USBPanel already exists"},
      {"no name", "PullPanel", "Name", " ", "A component needs a name"},
      {"a data record", "BoardImage1", "Picture", "TJPEGImage from 'board.jpg'",
       "a data record is kept as the description writes it"},
      {"a property the class hides", "PullHighlight", "Color", "clRed",
       "TBoardHighlight has no property Color"},
      {"no such property", "PullHighlight", "Colour", "clRed",
       "TBoardHighlight has no property Colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetCopy assets;
    TDesignDocument doc(assets.DescriptionPath());
    const QString original = doc.Text();
    TPropertyEditor editor(&doc);
    editor.ShowComponent(QLatin1String(c.component));
    const QString before = editor.ValueText(QLatin1String(c.property));
    MessageBoxRecorder recorder;

    EXPECT_FALSE(editor.SetValueText(QLatin1String(c.property), QLatin1String(c.text)));
    EXPECT_EQ(doc.Text(), original);
    EXPECT_EQ(doc.UndoStack()->count(), 0);
    EXPECT_EQ(editor.ComponentName(), QLatin1String(c.component));
    EXPECT_EQ(editor.ValueText(QLatin1String(c.property)), before);
    if (QTreeWidgetItem* item = ItemOf(editor, QLatin1String(c.property))) {
      EXPECT_EQ(item->text(1), before);
    }
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    const RecordedBox& box = recorder.Boxes().front();
    EXPECT_TRUE(
        box.text.startsWith(QStringLiteral("%1 of %2 was not changed.")
                                .arg(QLatin1String(c.property), QLatin1String(c.component))))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QLatin1String(c.why))) << box.text.toStdString();
    EXPECT_EQ(box.flags & MB_ICONERROR, MB_ICONERROR);
  }
}

TEST_F(PropertyEditor, ARadioPanelEditGoesThroughTheHighlightsOwnSetterAndItsBoxes) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  const QString original = doc.Text();
  TPropertyEditor editor(&doc);

  // A panel that another group holds: the highlight's own box says so and nothing changes.
  editor.ShowComponent(QStringLiteral("PullHighlight"));
  EXPECT_TRUE(editor.SetValueText(QStringLiteral("RadioPanel"), QStringLiteral("USBPanel")));
  ASSERT_EQ(boxes->Boxes().size(), 1u);
  EXPECT_EQ(boxes->Boxes()[0].text,
            QStringLiteral("USBPanel has already been assigned to USBHighlight."));
  EXPECT_EQ(boxes->Boxes()[0].caption, QStringLiteral("Error"));
  EXPECT_EQ(doc.Text(), original);
  EXPECT_EQ(doc.UndoStack()->count(), 0);
  EXPECT_EQ(editor.ValueText(QStringLiteral("RadioPanel")), QStringLiteral("PullPanel"));
  EXPECT_EQ(ItemOf(editor, QStringLiteral("RadioPanel"))->text(1), QStringLiteral("PullPanel"));

  // A free panel given to a member of a linked group: the setter asks about each other member,
  // and the answers make one step with the group.
  ASSERT_TRUE(editor.SetValueText(QStringLiteral("RadioPanel"), QString()));
  const QString freed = doc.Text();
  editor.ShowComponent(QStringLiteral("DataHighlight0"));
  MessageBoxRecorder yes(IDYES);
  ASSERT_TRUE(editor.SetValueText(QStringLiteral("RadioPanel"), QStringLiteral("PullPanel")));
  ASSERT_EQ(yes.Boxes().size(), 2u);
  EXPECT_EQ(yes.Boxes()[0].text, QStringLiteral("DataHighlight0's RadioPanel property changed. "
                                                "Synchronize linked component DataHighlight1?"));
  EXPECT_EQ(yes.Boxes()[1].text, QStringLiteral("DataHighlight0's RadioPanel property changed. "
                                                "Synchronize linked component DataHighlight?"));
  QString synchronised = freed;
  synchronised.replace(QLatin1String("RadioPanel = DataPanel\n"),
                       QLatin1String("RadioPanel = PullPanel\n"));
  EXPECT_EQ(doc.Text().toStdString(), synchronised.toStdString());
  EXPECT_EQ(doc.UndoStack()->count(), 2);
  doc.UndoStack()->undo();
  EXPECT_EQ(doc.Text(), freed);
  EXPECT_EQ(editor.ValueText(QStringLiteral("RadioPanel")), QStringLiteral("DataPanel"));
}

// A ring of the connector's group, which shows one panel, retitled or given another kind: the
// other rings either follow it or it gives the panel up, so that the text, read again (redo
// reloads it), keeps every ring's panel as the live tree had it. Cancel makes no step.
TEST_F(PropertyEditor, ARingPartedFromTheRingsItSharesAPanelWithAsksWhetherTheyFollow) {
  const QString question =
      QStringLiteral("DataHighlight0's %1 property changed. It shares DataPanel with "
                     "DataHighlight1, DataHighlight, which stay linked with it only if their %1 "
                     "changes too. Change it there too?\n\nYes changes it there too. No takes "
                     "DataPanel from DataHighlight0: a panel is shown by one item only.");
  const QString old = QStringLiteral("&Digital Connector|0|DataPanel");
  struct Case {
    const char* name;
    const char* ring;
    const char* property;
    const char* text;
    int answer;
    bool asked;
    int steps;
    QString ring0, ring1, ring2;  // DataHighlight0, DataHighlight1, DataHighlight after a redo
  } cases[] = {
      {"Title, Yes", "DataHighlight0", "Title", "'Data Lines'", IDYES, true, 1,
       "Data Lines|0|DataPanel", "Data Lines|0|DataPanel", "Data Lines|0|DataPanel"},
      {"Title, No", "DataHighlight0", "Title", "'Data Lines'", IDNO, true, 1, "Data Lines|0|", old, old},
      {"Title, Cancel", "DataHighlight0", "Title", "'Data Lines'", IDCANCEL, true, 0, old, old, old},
      {"HighlightType, Yes", "DataHighlight0", "HighlightType", "htSettings", IDYES, true, 1,
       "&Digital Connector|1|DataPanel", "&Digital Connector|1|DataPanel",
       "&Digital Connector|1|DataPanel"},
      {"a ring with a panel of its own", "USBHighlight", "Title", "'USB'", IDYES, false, 1, old, old, old},
      {"the title it has", "DataHighlight0", "Title", "'&Digital Connector'", IDYES, false, 0, old, old, old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetCopy assets;
    TDesignDocument doc(assets.DescriptionPath());
    TPropertyEditor editor(&doc);
    editor.ShowComponent(QLatin1String(c.ring));
    MessageBoxRecorder answers(c.answer);
    editor.SetValueText(QLatin1String(c.property), QLatin1String(c.text));
    ASSERT_EQ(answers.Boxes().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(answers.Boxes()[0].text, question.arg(QLatin1String(c.property)));
    }
    ASSERT_EQ(doc.UndoStack()->count(), c.steps);
    const auto ring = [&](const char* name) {
      auto* h = qobject_cast<TBoardHighlight*>(doc.Form()->FindComponent(QLatin1String(name)));
      return QStringLiteral("%1|%2|%3").arg(h->Title()).arg(int(h->HighlightType()))
          .arg(h->RadioPanel() ? h->RadioPanel()->Name() : QString());
    };
    // The live tree, then the tree read again from the step's text.
    for (const char* when : {"made", "read again"}) {
      SCOPED_TRACE(when);
      EXPECT_EQ(ring("DataHighlight0"), c.ring0);
      EXPECT_EQ(ring("DataHighlight1"), c.ring1);
      EXPECT_EQ(ring("DataHighlight"), c.ring2);
      if (c.steps) {
        doc.UndoStack()->undo();
        doc.UndoStack()->redo();
      }
    }
  }
}

// Only the rings that show the retitled ring's panel are asked about: a ring of the group that
// shows none keeps its title, and a ring with no panel parts from its group without a question.
TEST_F(PropertyEditor, OnlyTheRingsThatShareThePanelAreAskedAbout) {
  const struct {
    const char* name;
    std::vector<const char*> cleared;  // rings of the group whose panel is taken first
    const char* retitled;
    const char* asked;  // the part of the question that names the rings, or none
    const char* connector;  // DataHighlight1's title afterwards
  } cases[] = {
      {"a member without the panel", {"DataHighlight"}, "DataHighlight0", "It shares DataPanel with DataHighlight1, which",
       "Data Lines"},
      {"a ring without a panel", {"DataHighlight1", "DataHighlight"}, "DataHighlight", nullptr, "&Digital Connector"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssetCopy assets;
    TDesignDocument doc(assets.DescriptionPath());
    doc.Change(QStringLiteral("Clear"), [&](TMainForm& f) {
      for (const char* name : c.cleared)
        qobject_cast<TBoardHighlight*>(f.FindComponent(QLatin1String(name)))->SetRadioPanel(nullptr);
    });
    TPropertyEditor editor(&doc);
    MessageBoxRecorder answers(IDYES);
    editor.ShowComponent(QLatin1String(c.retitled));
    ASSERT_TRUE(editor.SetValueText(QStringLiteral("Title"), QStringLiteral("'Data Lines'")));
    if (c.asked) {
      ASSERT_EQ(answers.Boxes().size(), 1u);
      EXPECT_TRUE(answers.Boxes()[0].text.contains(QLatin1String(c.asked))) << answers.Boxes()[0].text.toStdString();
    } else {
      EXPECT_TRUE(answers.Boxes().empty()) << answers.Boxes()[0].text.toStdString();
    }
    EXPECT_EQ(doc.Form()->DataHighlight1->Title(), QLatin1String(c.connector));
    EXPECT_EQ(doc.Form()->DataHighlight->Title(),
              QLatin1String(c.asked ? "&Digital Connector" : "Data Lines"));
  }
}

TEST_F(PropertyEditor, TheRowsFollowChangesAndUndoByNameKeepingTheScrollAndTheOpenEditor) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TPropertyEditor editor(&doc);
  editor.resize(360, 240);
  editor.show();
  editor.ShowComponent(QStringLiteral("MainForm"));
  QTreeWidget* tree = editor.Tree();
  QTreeWidgetItem* caption = ItemOf(editor, QStringLiteral("Caption"));
  tree->editItem(caption, 1);
  auto* typing = qobject_cast<QLineEdit*>(tree->indexWidget(tree->indexFromItem(caption, 1)));
  ASSERT_TRUE(typing);
  typing->setText(QStringLiteral("Half typed"));
  QScrollBar* scroll = tree->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 10);
  scroll->setValue(scroll->maximum() / 2);
  const int at = scroll->value();

  // A change elsewhere, then its undo, which makes a new tree: the form found again by name,
  // the values its, the editor and what it holds and the scroll position as they were.
  const auto kept = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(editor.ComponentName(), QStringLiteral("MainForm"));
    EXPECT_EQ(tree->indexWidget(tree->indexFromItem(ItemOf(editor, QStringLiteral("Caption")), 1)),
              typing);
    EXPECT_EQ(typing->text(), QStringLiteral("Half typed"));
    EXPECT_EQ(scroll->value(), at);
  };
  doc.Change(QStringLiteral("Move"), [](TMainForm& f) { f.SetLeft(300); });
  EXPECT_EQ(editor.ValueText(QStringLiteral("Left")), QStringLiteral("300"));
  kept("after the change");
  doc.UndoStack()->undo();
  EXPECT_EQ(editor.ValueText(QStringLiteral("Left")), QStringLiteral("272"));
  EXPECT_EQ(ItemOf(editor, QStringLiteral("Left"))->text(1), QStringLiteral("272"));
  kept("after its undo");

  // The editor's edits reach the new tree.
  ASSERT_TRUE(editor.SetValueText(QStringLiteral("Caption"), QStringLiteral("'Moved'")));
  EXPECT_EQ(doc.Form()->Caption(), QStringLiteral("Moved"));
  doc.UndoStack()->undo();
  EXPECT_EQ(editor.ValueText(QStringLiteral("Caption")), QStringLiteral("'Setup'"));
  doc.UndoStack()->redo();
  EXPECT_EQ(editor.ValueText(QStringLiteral("Caption")), QStringLiteral("'Moved'"));
}

TEST_F(PropertyEditor, EachKindOfValueGetsItsEditorWhichMakesTheChange) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TPropertyEditor editor(&doc);
  editor.resize(420, 900);
  editor.show();
  QTreeWidget* tree = editor.Tree();
  // The author clicks the row's value.
  const auto open = [&](const char* path) -> QWidget* {
    QTreeWidgetItem* item = ItemOf(editor, QLatin1String(path));
    if (!item) return nullptr;
    tree->scrollToItem(item);
    const QRect cell = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(tree->header()->sectionPosition(1) + 8, cell.center().y()));
    ProcessEvents();
    return tree->indexWidget(tree->indexFromItem(item, 1));
  };
  // Chosen in the open list, as a click or Enter there chooses.
  const auto choose = [](QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(index, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo->view(), &enter);
  };
  const auto items = [](QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
  };

  struct Case {
    const char* name;
    const char* component;
    const char* property;
    bool click;                         // on the value; a check box's click is the change itself
    std::function<void(QWidget*)> act;  // given the editor opened, if any
    const char* after;
  };
  const std::vector<Case> cases = {
      {"a spin box within the reader's bounds", "PullHighlight", "Left", true,
       [&](QWidget* w) {
         auto* spin = qobject_cast<QSpinBox*>(w);
         ASSERT_TRUE(spin);
         EXPECT_EQ(spin->minimum(), -16384);
         EXPECT_EQ(spin->maximum(), 16384);
         EXPECT_EQ(spin->value(), 152);
         spin->setValue(170);
         QTest::keyClick(spin, Qt::Key_Return);
       },
       "170"},
      {"a line of text, unquoted", "PullHighlight", "Title", true,
       [&](QWidget* w) {
         auto* line = qobject_cast<QLineEdit*>(w);
         ASSERT_TRUE(line);
         EXPECT_EQ(line->text(), QStringLiteral("&Pull-Up Configuration"));
         line->setText(QStringLiteral("It's & more"));
         QTest::keyClick(line, Qt::Key_Return);
       },
       "'It''s & more'"},
      {"the enumeration's names", "PullHighlight", "HighlightType", true,
       [&](QWidget* w) {
         auto* combo = qobject_cast<QComboBox*>(w);
         ASSERT_TRUE(combo);
         EXPECT_EQ(items(combo), QStringList({"htOptions", "htSettings", "htCalibration"}));
         EXPECT_EQ(combo->currentText(), QStringLiteral("htSettings"));
         choose(combo, QStringLiteral("htCalibration"));
       },
       "htCalibration"},
      {"the fitting components, and none", "PullHighlight", "RadioPanel", true,
       [&](QWidget* w) {
         auto* combo = qobject_cast<QComboBox*>(w);
         ASSERT_TRUE(combo);
         EXPECT_EQ(items(combo),
                   QStringList({"(none)", "DataPanel", "LEDPanel", "PullPanel", "USBPanel"}));
         choose(combo, QStringLiteral("(none)"));
       },
       ""},
      {"the form's fitting handlers, and none", "PullJumper", "OnClick", true,
       [&](QWidget* w) {
         auto* combo = qobject_cast<QComboBox*>(w);
         ASSERT_TRUE(combo);
         EXPECT_EQ(items(combo),
                   QStringList({"(none)", "FormCreate", "Exit2Click", "Howtousethisprogram1Click",
                                "TechnicalSupport1Click", "PullJumperClick", "PullRadioClick",
                                "Closehelpdialog1Click", "DisplayClick"}));
         choose(combo, QStringLiteral("PullRadioClick"));
       },
       "PullRadioClick"},
      {"a check box", "PullHighlight", "CreatePopup", false,
       [&](QWidget* w) {
         EXPECT_FALSE(w);
         QTreeWidgetItem* item = ItemOf(editor, QStringLiteral("CreatePopup"));
         EXPECT_EQ(item->checkState(1), Qt::Checked);
         item->setCheckState(1, Qt::Unchecked);
       },
       "False"},
      {"a set's members that check", "MainForm", "Font.Style", false,
       [&](QWidget* w) {
         EXPECT_FALSE(w);
         QTreeWidgetItem* bold = ItemOf(editor, QStringLiteral("Font.Style.fsBold"));
         ASSERT_TRUE(bold);
         EXPECT_EQ(bold->parent()->childCount(), 4);
         EXPECT_EQ(bold->checkState(1), Qt::Unchecked);
         bold->setCheckState(1, Qt::Checked);
       },
       "[fsBold]"},
      {"the colour names, and the colour dialog", "MainForm", "Color", true,
       [&](QWidget* w) {
         auto* combo = qobject_cast<QComboBox*>(w);
         ASSERT_TRUE(combo);
         EXPECT_TRUE(combo->isEditable());
         EXPECT_EQ(combo->currentText(), QStringLiteral("clWhite"));
         EXPECT_GE(combo->findText(QStringLiteral("clBtnFace")), 0);
         choose(combo, QStringLiteral("Other colour..."));
         ProcessEvents();
         auto* dialog = editor.findChild<QColorDialog*>();
         ASSERT_TRUE(dialog);
         EXPECT_EQ(dialog->currentColor(), QColor(Qt::white));
         dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
         dialog->accept();
       },
       "$00563412"},
      {"a dialog of lines", "USBPanel", "Lines", true,
       [&](QWidget* w) {
         EXPECT_FALSE(w);
         auto* dialog = editor.findChild<QDialog*>(QStringLiteral("LinesDialog"));
         ASSERT_TRUE(dialog);
         auto* text = dialog->findChild<QPlainTextEdit*>();
         ASSERT_TRUE(text);
         EXPECT_EQ(text->toPlainText(),
                   QStringLiteral("The USB connector on this board is a USB type B socket."));
         text->setPlainText(QStringLiteral("one\nit's"));
         dialog->accept();
       },
       "('one' 'it''s')"},
  };
  int steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.ShowComponent(QLatin1String(c.component));
    c.act(c.click ? open(c.property) : nullptr);
    ProcessEvents();
    EXPECT_EQ(editor.ValueText(QLatin1String(c.property)), QLatin1String(c.after));
    EXPECT_EQ(doc.UndoStack()->count(), ++steps);
    EXPECT_EQ(doc.UndoStack()->undoText(), QStringLiteral("Set %1").arg(QLatin1String(c.property)));
  }
  for (const RecordedBox& box : boxes->Boxes()) ADD_FAILURE() << box.text.toStdString();
}

// From the keyboard: Enter on the row opens its editor, the arrow keys go through the choices
// without changing anything (a choice passed on the way would be a change, and a box, each),
// and Enter makes the one change.
TEST_F(PropertyEditor, TheKeyboardGoesThroughTheChoicesAndEnterMakesTheChange) {
  AssetCopy assets;
  TDesignDocument doc(assets.DescriptionPath());
  TPropertyEditor editor(&doc);
  editor.resize(420, 900);
  editor.show();
  MessageBoxRecorder boxes;
  editor.ShowComponent(QStringLiteral("USBHighlight"));
  QTreeWidget* tree = editor.Tree();
  QTreeWidgetItem* item = ItemOf(editor, QStringLiteral("RadioPanel"));
  ASSERT_TRUE(item);
  tree->setFocus();
  tree->setCurrentItem(item, 0);
  QTest::keyClick(tree, Qt::Key_Return);
  ProcessEvents();
  auto* combo = qobject_cast<QComboBox*>(tree->indexWidget(tree->indexFromItem(item, 1)));
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->currentText(), QStringLiteral("USBPanel"));
  QTest::keyClick(combo, Qt::Key_Up);  // PullPanel: another item's
  QTest::keyClick(combo, Qt::Key_Up);  // LEDPanel: another item's
  ProcessEvents();
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(doc.UndoStack()->count(), 0);
  QTest::keyClick(combo, Qt::Key_Up);  // DataPanel
  QTest::keyClick(combo, Qt::Key_Up);  // (none)
  ASSERT_EQ(combo->currentText(), QStringLiteral("(none)"));
  QTest::keyClick(combo, Qt::Key_Return);
  ProcessEvents();
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(doc.UndoStack()->count(), 1);
  EXPECT_EQ(editor.ValueText(QStringLiteral("RadioPanel")), QString());
  EXPECT_FALSE(doc.Text().contains(QLatin1String("RadioPanel = USBPanel")));
}
