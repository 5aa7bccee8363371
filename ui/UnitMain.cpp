#include "UnitMain.h"

#include "Cp1252.h"
#include "FixedSizeHints.h"
#include "InputLockFilter.h"
#include "ResultEdit.h"
#include "ScreenPaint.h"
#include "SmileyBox.h"
#include "SpeedButton.h"
#include "TransparentBitmap.h"
#include "WindowFonts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr const char* MakerFolder = "Quorvane";

// Texts are Windows-1252; a carriage return starts a new line of a hint.
constexpr std::string_view HintOperatorMul =
    "Multiplikation\r\rRechtsklick zum \xC4ndern\rdes Multiplikations-Zeichens";
constexpr std::string_view HintOperatorDiv =
    "Division\r\rRechtsklick zum \xC4ndern\rdes Divisions-Zeichens";
constexpr std::string_view HintBackspace = "Backspace\r(letztes Zeichen l\xF6schen)";
constexpr std::string_view HintOperandRange =
    "Wertebereich der beiden Operanden (Addition und Multiplikation) bzw.\r"
    "Wertebereich des zweiten Operanden und des Ergebnisses (Subtraktion und Divison)";
constexpr std::string_view HintResultRange =
    "Wertebereich des Ergebnisses (Addition und Multiplikation) bzw.\r"
    "Wertebereich des ersten Operanden (Subtraktion und Divison)";
constexpr std::string_view HintEnter = "Eingabe abschlie\xDF"
                                       "en";

QString Hint(std::string_view text) {
    return FromCp1252(text).replace(QChar('\r'), QChar('\n'));
}

QString OneCharacter(char c) {
    return FromCp1252(std::string_view(&c, 1));
}

QLineEdit* ExerciseField(QWidget* parent, const QRect& geometry, const char* hint) {
    auto* field = new QLineEdit(parent);
    field->setGeometry(geometry);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setToolTip(QString::fromLatin1(hint));
    field->setTextMargins(0, 0, 0, 0);
    return field;
}

// setText leaves the caret at the end, and a number wider than the field would scroll there
// and hide its sign; an operand shows its start and is cut at its end.
void ShowOperand(QLineEdit* field, const std::string& text) {
    field->setText(FromCp1252(text));
    field->setCursorPosition(0);
}

QLabel* CentredLabel(QWidget* parent, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

SpeedButton* TextButton(QWidget* parent, const QRect& geometry, int group, bool allowAllUp, int tag,
                        const char* caption) {
    auto* button = new SpeedButton(parent, group, allowAllUp, tag);
    button->setGeometry(geometry);
    button->setText(QString::fromLatin1(caption));
    return button;
}

SpeedButton* GlyphButton(QWidget* parent, const QRect& geometry, int group, const char* picture,
                         int pictureSize) {
    auto* button = new SpeedButton(parent, group, true, 1);
    button->setGeometry(geometry);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(QIcon(LoadTransparentBitmap(QString::fromLatin1(picture))));
    button->setIconSize(QSize(pictureSize, pictureSize));
    return button;
}

// Every size the icon file holds, and the larger sizes of the menu icon for desktops that show
// the window's icon big. Told the format and not to guess, Qt loads only the image-format
// plugin that reads it; otherwise it loads every plugin to ask.
QIcon ProgramIcon() {
    QIcon icon;
    QImageReader reader(QStringLiteral(":/MAINICON"), "ico");
    reader.setAutoDetectImageFormat(false);
    for (int index = 0; index < reader.imageCount() && reader.jumpToImage(index); ++index) {
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    const QDir larger(QStringLiteral(":/icons"));
    for (const QString& name : larger.entryList(QDir::Files)) {
        QImageReader png(larger.filePath(name), "png");
        png.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(png.read()));
    }
    return icon;
}

// A stored range that is no button's value presses none, leaving the column as it was.
void PressButtonOfValue(const std::array<SpeedButton*, 4>& column, int32_t value) {
    for (SpeedButton* button : column) {
        if (button->Tag() == value) {
            button->SetDown(true);
        }
    }
}

QAction* SignItem(QMenu* menu, QActionGroup* group, int tag) {
    auto* item = menu->addAction(QString());
    item->setCheckable(true);
    item->setData(tag);
    group->addAction(item);
    return item;
}

} // namespace

TFormMain::TFormMain(FormMainServices services)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      services_(std::move(services)), board_(State, *this),
      feedback_(State, Sounds, services_.Random, services_.Player, *this) {
    CreateControls();
    CreateSignMenus();
    ConnectHandlers();
    FormMainOnCreate();
    AnnounceFixedSize(*this);
}

TFormMain::~TFormMain() {
    qApp->removeEventFilter(lockFilter_);
    if (busyCursorShown_) {
        QApplication::restoreOverrideCursor();
    }
}

void TFormMain::CreateControls() {
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setWindowIcon(ProgramIcon());

    EditOperand1 = ExerciseField(this, {8, 8, 68, 32}, "Erster Operand");
    LabelOperator = CentredLabel(this, {89, 10, 24, 28});
    LabelOperator->setToolTip(QStringLiteral("Operator"));
    EditOperand2 = ExerciseField(this, {124, 8, 68, 32}, "Zweiter Operand");
    LabelEqual = CentredLabel(this, {204, 12, 24, 28});
    LabelEqual->setFont(EqualSignFont());
    LabelEqual->setText(QStringLiteral("="));
    EditResult = new ResultEdit(this);
    EditResult->setGeometry(240, 8, 96, 32);
    EditResult->setMaxLength(5);
    EditResult->setToolTip(QStringLiteral("Ergebnis"));
    EditResult->setTextMargins(0, 0, 0, 0);

    SpeedButtonOperandRange0009 = TextButton(this, {8, 48, 68, 32}, 10, false, 9, "  9");
    SpeedButtonOperandRange0019 = TextButton(this, {8, 88, 68, 32}, 10, false, 19, " 19");
    SpeedButtonOperandRange0099 = TextButton(this, {8, 128, 68, 32}, 10, false, 99, " 99");
    SpeedButtonOperandRange0999 = TextButton(this, {8, 168, 68, 32}, 10, false, 999, "999");
    SpeedButtonOperandRange0009->SetDown(true);

    SpeedButtonOperatorAdd = TextButton(this, {84, 48, 32, 32}, 1, true, 1, "+");
    SpeedButtonOperatorAdd->setToolTip(QStringLiteral("Addition"));
    SpeedButtonOperatorSub = TextButton(this, {84, 88, 32, 32}, 2, true, 2, "-");
    SpeedButtonOperatorSub->setToolTip(QStringLiteral("Subtraktion"));
    SpeedButtonOperatorMul = TextButton(this, {84, 128, 32, 32}, 3, true, 3, "");
    SpeedButtonOperatorDiv = TextButton(this, {84, 168, 32, 32}, 4, true, 4, "");

    SpeedButtonNegEnabled = TextButton(this, {200, 48, 32, 32}, 6, true, 1, "");
    SpeedButtonNegEnabled->setToolTip(QStringLiteral("auch negative Zahlen zulassen"));
    SpeedButtonSoundEnabled = GlyphButton(this, {200, 88, 32, 32}, 7, ":/GlyphSoundEnabled", 28);
    SpeedButtonSoundEnabled->setToolTip(QStringLiteral("Sound aktivieren"));
    SpeedButtonScoresEnabled = GlyphButton(this, {200, 128, 32, 32}, 8, ":/GlyphScoresEnabled", 19);
    SpeedButtonScoresEnabled->setToolTip(QStringLiteral("Scores anzeigen"));
    SpeedButtonSettings = GlyphButton(this, {200, 168, 32, 32}, 9, ":/GlyphSettings", 28);
    SpeedButtonSettings->setToolTip(QStringLiteral("Einstellungen"));
    SpeedButtonSettings->SetDown(true);

    SpeedButtonResultRange0010 = TextButton(this, {240, 48, 96, 32}, 30, false, 10, "  10");
    SpeedButtonResultRange0020 = TextButton(this, {240, 88, 96, 32}, 30, false, 20, "  20");
    SpeedButtonResultRange0100 = TextButton(this, {240, 128, 96, 32}, 30, false, 100, " 100");
    SpeedButtonResultRange1000 = TextButton(this, {240, 168, 96, 32}, 30, false, 1000, "1000");
    SpeedButtonResultRange0010->SetDown(true);

    const std::array<QPoint, 10> cipherPlaces = {{{388, 128},
                                                  {348, 8},
                                                  {388, 8},
                                                  {428, 8},
                                                  {348, 48},
                                                  {388, 48},
                                                  {428, 48},
                                                  {348, 88},
                                                  {388, 88},
                                                  {428, 88}}};
    for (int digit = 0; digit <= 9; ++digit) {
        auto* button = new QPushButton(QString::number(digit), this);
        button->setGeometry(QRect(cipherPlaces[size_t(digit)], QSize(32, 32)));
        ButtonCipher[size_t(digit)] = button;
    }
    ButtonNegative = new QPushButton(QStringLiteral("-"), this);
    ButtonNegative->setGeometry(348, 128, 32, 32);
    ButtonNegative->setToolTip(QStringLiteral("Negatives Vorzeichen"));
    ButtonBackspace = new QPushButton(this);
    ButtonBackspace->setGeometry(428, 128, 32, 32);
    ButtonBackspace->setFont(WindowFont());
    ButtonEnter = new QPushButton(QStringLiteral("ENTER"), this);
    ButtonEnter->setGeometry(348, 168, 111, 32);
    ButtonEnter->setToolTip(Hint(HintEnter));
    // Return and Enter press a focused keypad button as Space does; Qt grants that only to
    // buttons in dialogs unless told.
    for (QPushButton* button : ButtonCipher) {
        button->setAutoDefault(true);
    }
    for (QPushButton* button : {ButtonNegative, ButtonBackspace, ButtonEnter}) {
        button->setAutoDefault(true);
    }

    BevelSeparator = new QFrame(this);
    BevelSeparator->setGeometry(124, 123, 68, 2);
    BevelSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    BevelSeparator->setLineWidth(1);

    TimerAfterSoundPlaying = new QTimer(this);
    TimerAfterSoundPlaying->setInterval(100);

    // Tab order: the result field first, then the keypad; the operand fields take no Tab.
    QWidget* previous = EditResult;
    for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        setTabOrder(previous, ButtonCipher[size_t(digit)]);
        previous = ButtonCipher[size_t(digit)];
    }
    for (QWidget* next :
         {static_cast<QWidget*>(ButtonNegative), static_cast<QWidget*>(ButtonBackspace),
          static_cast<QWidget*>(ButtonEnter)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    EditResult->setFocus();
}

void TFormMain::CreateSignMenus() {
    PopupMenuOperatorCharMul = new QMenu(this);
    auto* mulGroup = new QActionGroup(PopupMenuOperatorCharMul);
    PopupMenuOperatorCharMulDot = SignItem(PopupMenuOperatorCharMul, mulGroup, 1);
    PopupMenuOperatorCharMulAsterisk = SignItem(PopupMenuOperatorCharMul, mulGroup, 2);
    PopupMenuOperatorCharMulCross = SignItem(PopupMenuOperatorCharMul, mulGroup, 3);

    PopupMenuOperatorCharDiv = new QMenu(this);
    auto* divGroup = new QActionGroup(PopupMenuOperatorCharDiv);
    PopupMenuOperatorCharDivColon = SignItem(PopupMenuOperatorCharDiv, divGroup, 1);
    PopupMenuOperatorCharDivColon->setText(QStringLiteral(":"));
    PopupMenuOperatorCharDivDivideBy = SignItem(PopupMenuOperatorCharDiv, divGroup, 2);
    PopupMenuOperatorCharDivDivideBy->setText(OneCharacter('\xF7'));
    PopupMenuOperatorCharDivSlash = SignItem(PopupMenuOperatorCharDiv, divGroup, 3);
    PopupMenuOperatorCharDivSlash->setText(QStringLiteral("/"));
}

void TFormMain::ConnectHandlers() {
    EditResult->SetKeyFilter([this](char& key) { EditResultOnKeyPress(State, *this, key); });

    for (const auto& column : {OperandRangeButtons(), ResultRangeButtons()}) {
        for (SpeedButton* button : column) {
            connect(button, &SpeedButton::clicked, this,
                    [this, button] { SpeedButtonRangeOnClick(button); });
        }
    }
    for (SpeedButton* button : {SpeedButtonOperatorAdd, SpeedButtonOperatorSub,
                                SpeedButtonOperatorMul, SpeedButtonOperatorDiv}) {
        connect(button, &SpeedButton::clicked, this,
                [this, button] { SpeedButtonOperatorOnClick(button); });
    }
    connect(SpeedButtonNegEnabled, &SpeedButton::clicked, this,
            &TFormMain::SpeedButtonNegEnabledOnClick);
    connect(SpeedButtonSoundEnabled, &SpeedButton::clicked, this,
            &TFormMain::SpeedButtonSoundEnabledOnClick);
    connect(SpeedButtonScoresEnabled, &SpeedButton::clicked, this,
            [this] { SpeedButtonScoresEnabledOnClick(SpeedButtonScoresEnabled); });
    connect(SpeedButtonSettings, &SpeedButton::clicked, this,
            [this] { SpeedButtonSettingsOnClick(SpeedButtonSettings); });

    // The sign menus open on a right click of their operator buttons.
    SpeedButtonOperatorMul->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SpeedButtonOperatorMul, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                PopupMenuOperatorCharMulOnPopup();
                PopupMenuOperatorCharMul->exec(SpeedButtonOperatorMul->mapToGlobal(at));
            });
    SpeedButtonOperatorDiv->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SpeedButtonOperatorDiv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                PopupMenuOperatorCharDivOnPopup();
                PopupMenuOperatorCharDiv->exec(SpeedButtonOperatorDiv->mapToGlobal(at));
            });
    connect(PopupMenuOperatorCharMul, &QMenu::triggered, this,
            &TFormMain::PopupMenuOperatorCharMulOnClick);
    connect(PopupMenuOperatorCharDiv, &QMenu::triggered, this,
            &TFormMain::PopupMenuOperatorCharDivOnClick);

    for (QPushButton* button : ButtonCipher) {
        connect(button, &QPushButton::clicked, this,
                [this, button] { ButtonCipherOnClick(button); });
    }
    for (QPushButton* button : {ButtonNegative, ButtonBackspace, ButtonEnter}) {
        connect(button, &QPushButton::clicked, this,
                [this, button] { ButtonCipherOnClick(button); });
    }

    connect(TimerAfterSoundPlaying, &QTimer::timeout, this,
            &TFormMain::TimerAfterSoundPlayingOnTimer);
}

void TFormMain::CreateScoreBoard() {
    smileyHappy_ = LoadTransparentBitmap(QStringLiteral(":/SMILEY_HAPPY"));
    smileySad_ = LoadTransparentBitmap(QStringLiteral(":/SMILEY_SAD"));
    const QRect line = BevelSeparator->geometry();
    for (int number = 1; number <= 9; ++number) {
        const BoxPosition correct =
            ScoreBoxPosition(true, number, line.left(), line.top(), line.height());
        CorrectSmileys[size_t(number)] =
            new SmileyBox(this, 0, smileyHappy_, QStringLiteral("richtig"));
        CorrectSmileys[size_t(number)]->move(correct.Left, correct.Top);
    }
    for (int number = 1; number <= 9; ++number) {
        const BoxPosition wrong =
            ScoreBoxPosition(false, number, line.left(), line.top(), line.height());
        WrongSmileys[size_t(number)] = new SmileyBox(this, 1, smileySad_, QStringLiteral("falsch"));
        WrongSmileys[size_t(number)]->move(wrong.Left, wrong.Top);
    }
}

void TFormMain::FormMainOnCreate() {
    lockFilter_ = new InputLockFilter(this, State, *EditResult);
    qApp->installEventFilter(lockFilter_);

    CreateScoreBoard();

    const ExePaths paths = DeriveExePaths(services_.ExeFileName);
    setWindowTitle(QLatin1Char(' ') +
                   QFile::decodeName(QByteArray::fromStdString(paths.ExeBaseName)));

    ButtonBackspace->setText(QStringLiteral("<-"));
    SpeedButtonNegEnabled->setText(OneCharacter('\xB1'));
    PopupMenuOperatorCharMulDot->setText(OneCharacter('\xB7'));
    PopupMenuOperatorCharMulAsterisk->setText(QStringLiteral("*"));
    PopupMenuOperatorCharMulCross->setText(OneCharacter('\xD7'));

    State.ExeFileName = paths.ExeFileName;
    State.ExeDir = paths.ExeDir;
    State.ExeBaseName = paths.ExeBaseName;
    State.IniFileName =
        GetUserIniFileName(MakerFolder, State.ExeDir, State.ExeBaseName, false, services_.Folders);

    WindowPosition position;
    LoadSettings(State, position);
    move(position.Left, position.Top);

    PressButtonOfValue(OperandRangeButtons(), State.OperandRange);
    PressButtonOfValue(ResultRangeButtons(), State.ResultRange);

    SpeedButtonOperatorAdd->setText(OneCharacter(OperatorCharAdd));
    SpeedButtonOperatorAdd->SetDown(State.AddEnabled);
    SpeedButtonOperatorSub->setText(OneCharacter(OperatorCharSub));
    SpeedButtonOperatorSub->SetDown(State.SubEnabled);
    SpeedButtonOperatorMul->setText(OneCharacter(State.OperatorCharMul));
    SpeedButtonOperatorMul->SetDown(State.MulEnabled);
    SpeedButtonOperatorDiv->setText(OneCharacter(State.OperatorCharDiv));
    SpeedButtonOperatorDiv->SetDown(State.DivEnabled);

    SpeedButtonOperatorMul->setToolTip(Hint(HintOperatorMul));
    SpeedButtonOperatorDiv->setToolTip(Hint(HintOperatorDiv));
    ButtonBackspace->setToolTip(Hint(HintBackspace));
    for (SpeedButton* button : OperandRangeButtons()) {
        button->setToolTip(Hint(HintOperandRange));
    }
    for (SpeedButton* button : ResultRangeButtons()) {
        button->setToolTip(Hint(HintResultRange));
    }

    CollectSoundSets(Sounds, State);

    SpeedButtonNegEnabled->SetDown(State.NegEnabled);

    SpeedButtonSoundEnabled->SetDown(State.SoundEnabled);
    SpeedButtonSoundEnabled->setVisible(State.SoundAvailable);

    SpeedButtonScoresEnabled->SetDown(State.ScoresEnabled);
    SpeedButtonScoresEnabledOnClick(this);

    State.InputLocked = false;

    SpeedButtonSettingsOnClick(this);

    services_.Random.SeedRandom();
    NewExercise();
}

std::array<SpeedButton*, 4> TFormMain::OperandRangeButtons() const {
    return {SpeedButtonOperandRange0009, SpeedButtonOperandRange0019, SpeedButtonOperandRange0099,
            SpeedButtonOperandRange0999};
}

std::array<SpeedButton*, 4> TFormMain::ResultRangeButtons() const {
    return {SpeedButtonResultRange0010, SpeedButtonResultRange0020, SpeedButtonResultRange0100,
            SpeedButtonResultRange1000};
}

void TFormMain::closeEvent(QCloseEvent* event) {
    FormMainOnClose();
    event->accept();
}

void TFormMain::FormMainOnClose() {
    SaveSettings(State, WindowPosition{x(), y()}, *this);
    feedback_.PlayExitSound();
}

void TFormMain::SpeedButtonRangeOnClick(SpeedButton* sender) {
    if (sender->GroupIndex() == SpeedButtonOperandRange0009->GroupIndex()) {
        State.OperandRange = sender->Tag();
        if (State.OperandRange > State.ResultRange) {
            for (SpeedButton* candidate : {SpeedButtonResultRange0020, SpeedButtonResultRange0100,
                                           SpeedButtonResultRange1000}) {
                if (candidate->Tag() > State.OperandRange) {
                    candidate->SetDown(true);
                    State.ResultRange = candidate->Tag();
                    break;
                }
            }
        }
    } else {
        State.ResultRange = sender->Tag();
        if (State.ResultRange < State.OperandRange) {
            for (SpeedButton* candidate : {SpeedButtonOperandRange0099, SpeedButtonOperandRange0019,
                                           SpeedButtonOperandRange0009}) {
                if (candidate->Tag() < State.ResultRange) {
                    candidate->SetDown(true);
                    State.OperandRange = candidate->Tag();
                    break;
                }
            }
        }
    }
    NewExercise();
}

void TFormMain::SpeedButtonOperatorOnClick(SpeedButton* sender) {
    if (!SpeedButtonOperatorAdd->Down() && !SpeedButtonOperatorSub->Down() &&
        !SpeedButtonOperatorMul->Down() && !SpeedButtonOperatorDiv->Down()) {
        sender->SetDown(true);
        return;
    }
    State.AddEnabled = SpeedButtonOperatorAdd->Down();
    State.SubEnabled = SpeedButtonOperatorSub->Down();
    State.MulEnabled = SpeedButtonOperatorMul->Down();
    State.DivEnabled = SpeedButtonOperatorDiv->Down();
    NewExercise();
}

void TFormMain::SpeedButtonNegEnabledOnClick() {
    State.NegEnabled = SpeedButtonNegEnabled->Down();
    NewExercise();
}

void TFormMain::SpeedButtonSoundEnabledOnClick() {
    State.SoundEnabled = SpeedButtonSoundEnabled->Down();
    State.InputLocked = false;
}

void TFormMain::SpeedButtonScoresEnabledOnClick(QObject* sender) {
    board_.ScoresEnabledClicked(SpeedButtonScoresEnabled->Down(),
                                sender == SpeedButtonScoresEnabled);
}

void TFormMain::SpeedButtonSettingsOnClick(QObject* sender) {
    if (sender == SpeedButtonSettings) {
        State.ShowSettings = SpeedButtonSettings->Down();
    } else {
        SpeedButtonSettings->SetDown(State.ShowSettings);
    }
    for (SpeedButton* button :
         {SpeedButtonOperandRange0009, SpeedButtonOperandRange0019, SpeedButtonOperandRange0099,
          SpeedButtonOperandRange0999, SpeedButtonResultRange0010, SpeedButtonResultRange0020,
          SpeedButtonResultRange0100, SpeedButtonResultRange1000, SpeedButtonOperatorAdd,
          SpeedButtonOperatorSub, SpeedButtonOperatorMul, SpeedButtonOperatorDiv,
          SpeedButtonNegEnabled, SpeedButtonScoresEnabled}) {
        button->setVisible(State.ShowSettings);
    }
    SpeedButtonSoundEnabled->setVisible(State.ShowSettings && State.SoundAvailable);
}

void TFormMain::PopupMenuOperatorCharMulOnPopup() {
    for (QAction* item : {PopupMenuOperatorCharMulDot, PopupMenuOperatorCharMulAsterisk,
                          PopupMenuOperatorCharMulCross}) {
        if (item->text() == OneCharacter(State.OperatorCharMul)) {
            item->setChecked(true);
            break;
        }
    }
}

void TFormMain::PopupMenuOperatorCharDivOnPopup() {
    for (QAction* item : {PopupMenuOperatorCharDivColon, PopupMenuOperatorCharDivDivideBy,
                          PopupMenuOperatorCharDivSlash}) {
        if (item->text() == OneCharacter(State.OperatorCharDiv)) {
            item->setChecked(true);
            break;
        }
    }
}

void TFormMain::PopupMenuOperatorCharMulOnClick(QAction* sender) {
    State.OperatorCharMul = ToCp1252(sender->text().left(1)).front();
    SpeedButtonOperatorMul->setText(OneCharacter(State.OperatorCharMul));
    if (State.Operation == OperationMul) {
        LabelOperator->setText(OneCharacter(State.OperatorCharMul));
    }
}

void TFormMain::PopupMenuOperatorCharDivOnClick(QAction* sender) {
    State.OperatorCharDiv = ToCp1252(sender->text().left(1)).front();
    SpeedButtonOperatorDiv->setText(OneCharacter(State.OperatorCharDiv));
    if (State.Operation == OperationDiv) {
        LabelOperator->setText(OneCharacter(State.OperatorCharDiv));
    }
}

void TFormMain::ButtonCipherOnClick(QPushButton* sender) {
    if (State.InputLocked) {
        QCoreApplication::processEvents();
        return;
    }
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (sender == ButtonEnter) {
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (sender == ButtonBackspace) {
        key = Qt::Key_Backspace;
        text = QStringLiteral("\b");
    } else {
        text = sender->text().left(1);
        key = text == QLatin1String("-") ? int(Qt::Key_Minus) : int(Qt::Key_0) + text.toInt();
    }

    if (EditResult->hasSelectedText()) {
        EditResult->del();
    }
    EditResult->setFocus();
    EditResult->setCursorPosition(int(EditResult->text().size()));
    if (text == QLatin1String("-")) {
        EditResult->clear();
        modifiers = Qt::KeypadModifier;
    }
    // Posted, so the key reaches the field's filter after this handler has returned, exactly
    // like a key typed on the keyboard.
    QCoreApplication::postEvent(EditResult, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(EditResult,
                                new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void TFormMain::TimerAfterSoundPlayingOnTimer() {
    TimerAfterSoundPlaying->stop();
    EditResult->setFocus();
    State.InputLocked = false;
}

void TFormMain::SetOperand1Text(const std::string& text) {
    ShowOperand(EditOperand1, text);
}

void TFormMain::SetOperatorText(const std::string& text) {
    LabelOperator->setText(FromCp1252(text));
}

void TFormMain::SetOperand2Text(const std::string& text) {
    ShowOperand(EditOperand2, text);
}

std::string TFormMain::ResultText() const {
    return ToCp1252(EditResult->text());
}

int TFormMain::ResultCaretPosition() const {
    return EditResult->CaretPosition();
}

void TFormMain::SetResultText(const std::string& text) {
    EditResult->setText(FromCp1252(text));
}

void TFormMain::ProcessPendingPaint() {
    PaintOnScreenNow(*this);
}

void TFormMain::Beep() {
    QApplication::beep();
}

void TFormMain::ShowVerdict(bool correct) {
    board_.ShowVerdict(correct);
}

void TFormMain::PlayCorrectFeedback() {
    feedback_.PlayCorrectFeedback();
}

void TFormMain::PlayIncorrectFeedback() {
    feedback_.PlayIncorrectFeedback();
}

void TFormMain::PlayErrorFeedback() {
    feedback_.PlayErrorFeedback();
}

void TFormMain::AdvanceSeries() {
    board_.AdvanceSeries();
}

void TFormMain::NewExercise() {
    ::NewExercise(State, services_.Random, *this);
}

void TFormMain::DisableWindow() {
    setEnabled(false);
}

void TFormMain::ShowBusyCursor() {
    setCursor(Qt::WaitCursor);
    if (!busyCursorShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursorShown_ = true;
    }
}

void TFormMain::StartAfterSoundTimer() {
    TimerAfterSoundPlaying->start();
}

void TFormMain::EnableWindow() {
    setEnabled(true);
}

void TFormMain::ShowDefaultCursor() {
    unsetCursor();
    if (busyCursorShown_) {
        QApplication::restoreOverrideCursor();
        busyCursorShown_ = false;
    }
}

void TFormMain::SetCorrectBoxVisible(int number, bool visible) {
    CorrectSmileys[size_t(number)]->setVisible(visible);
}

void TFormMain::SetWrongBoxVisible(int number, bool visible) {
    WrongSmileys[size_t(number)]->setVisible(visible);
}

void TFormMain::SetSeparatorVisible(bool visible) {
    BevelSeparator->setVisible(visible);
}

void TFormMain::PaintNow() {
    PaintOnScreenNow(*this);
}

void TFormMain::ShowSaveError(const std::string& message) {
    services_.ShowErrorBox(FromCp1252(ApplicationTitle(State.ExeFileName)), FromCp1252(message));
}
