// Handlers that return a value, bound by name from a description like every other handler:
// the supporter's card-string and calibration events on a fixture form's slots.
#include "Reader.h"
#include "SetupSupporter.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

// Readable failures: strings as text, not as arrays of 16-bit units.
static void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

// Fixture form whose public slots are the candidate handlers; the reader finds them by name, so
// they must stay slots in a Q_OBJECT class, which is why the generated moc file is included at the
// end of this file.
class TResultForm : public TForm {
  Q_OBJECT
 public:
  using TForm::TForm;
 public slots:
  // Has the card-string shape, (TObject*, int) returning QString; with Sender named SetSup and
  // index 2 it gives "card 2 of SetSup", and with a null Sender the name part is "none".
  QString CardLine(TObject* Sender, int CardIndex) {
    return QStringLiteral("card %1 of %2")
        .arg(CardIndex)
        .arg(Sender ? Sender->objectName() : QStringLiteral("none"));
  }
  // Has the calibration shape, with a bool& out parameter; it clears the flag only for channel 1
  // and leaves it untouched otherwise, so a test can see whether the write reaches the caller's
  // variable.
  QString Reading(TObject*, int Channel, bool& ItsAllBad) {
    if (Channel == 1) ItsAllBad = false;
    return QStringLiteral("reading %1").arg(Channel);
  }
  // This and the next two slots fit no event: the wrong result type, no result, and one argument
  // too few; each backs one refused case in the last test.
  int WrongResult(TObject*, int) { return 7; }
  void NoResult(TObject*, int) {}
  QString TooFewArguments(TObject*) { return {}; }
};

namespace {
const QString kHead =
    QStringLiteral("object Fixture: TResultForm\n  object SetSup: TSetupSupporter\n");

// Reading errors propagate as EReadError, and the result is null if SetSup is missing or is not a
// TSetupSupporter.
TSetupSupporter* ReadSupporter(TResultForm& form, const QString& events) {
  ReadComponentDescription(&form, kHead + events + QStringLiteral("  end\nend\n"),
                           QStringLiteral("fixture.form"), QDir::tempPath());
  // Indented by four spaces, a handler name after "OnGetCardString = " starts at column 23, and
  // one after "OnGetCalibString = " starts at column 24, as the refusal messages below expect.
  return qobject_cast<TSetupSupporter*>(form.FindComponent(QStringLiteral("SetSup")));
}
}  // namespace

TEST(ResultEvents, DescriptionBindsValueReturningHandlersByName) {
  TResultForm form(nullptr);
  // "reading" is written in lower case; the check of Name() below expects "Reading", so the name
  // matches regardless of case and the slot's own spelling is kept.
  TSetupSupporter* sup = ReadSupporter(form, QStringLiteral("    OnGetCardString = CardLine\n"
                                                            "    OnGetCalibString = reading\n"));
  ASSERT_NE(sup, nullptr);
  EXPECT_EQ(sup->OnGetCardString().Name(), QStringLiteral("CardLine"));
  // The handler is bound to the form that was read into, not to the supporter that holds the
  // event.
  EXPECT_EQ(sup->OnGetCardString().Data(), &form);
  EXPECT_EQ(sup->OnGetCardString()(sup, 2), QStringLiteral("card 2 of SetSup"));

  EXPECT_EQ(sup->OnGetCalibString().Name(), QStringLiteral("Reading"));
  // allBad starts true; channel 0 must leave it true and channel 1 must clear it.
  bool allBad = true;
  EXPECT_EQ(sup->OnGetCalibString()(sup, 0, allBad), QStringLiteral("reading 0"));
  EXPECT_TRUE(allBad);
  EXPECT_EQ(sup->OnGetCalibString()(sup, 1, allBad), QStringLiteral("reading 1"));
  EXPECT_FALSE(allBad) << "the handler's write reaches the caller's Boolean";
}

TEST(ResultEvents, HandlerOfAGoneFormReturnsEmpty) {
  auto form = std::make_unique<TResultForm>(nullptr);
  // The event is held by value, so it outlives the form and everything read into it.
  const TPCIEvent event =
      ReadSupporter(*form, QStringLiteral("    OnGetCardString = CardLine\n"))->OnGetCardString();
  form.reset();
  EXPECT_TRUE(event.Assigned());
  // A null sender is harmless here because the handler of a destroyed form is not called; the
  // result is a default QString.
  EXPECT_EQ(event(nullptr, 0), QString());
}

TEST(ResultEvents, HandlersOfTheWrongShapeAreRefusedWithTheirPlace) {
  const struct {
    const char* name;
    const char* line;
    const char* expected;
  } cases[] = {
      {"wrong result type", "    OnGetCardString = WrongResult\n",
       "line 3, column 23: handler WrongResult of TResultForm does not fit OnGetCardString: it "
       "must return QString"},
      {"no result", "    OnGetCardString = NoResult\n",
       "line 3, column 23: handler NoResult of TResultForm does not fit OnGetCardString: it must "
       "return QString"},
      {"too few arguments", "    OnGetCardString = TooFewArguments\n",
       "line 3, column 23: handler TooFewArguments of TResultForm does not fit OnGetCardString: it "
       "must take "
       "(TObject*, int)"},
      {"card handler on the calibration event", "    OnGetCalibString = CardLine\n",
       "line 3, column 24: handler CardLine of TResultForm does not fit OnGetCalibString: it must "
       "take "
       "(TObject*, int, bool&)"},
  };
  for (const auto& c : cases) {
    // Each case reads into a fresh form, so a refused read leaves nothing behind for the next
    // case.
    TResultForm form(nullptr);
    // If the read does not throw, the error stays "no error", and the substring check fails with
    // that text in its message.
    std::string error = "no error";
    try {
      ReadSupporter(form, QString::fromLatin1(c.line));
    } catch (const EReadError& e) {
      error = e.Message().toStdString();
    }
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}

#include "test_result_events.moc"
