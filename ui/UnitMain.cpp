#include "UnitMain.h"

#include "AfterFirstFrame.h"
#include "Cp1252.h"
#include "DensePicture.h"
#include "FixedSizeHints.h"
#include "InputLockFilter.h"
#include "ResultEdit.h"
#include "ScreenPaint.h"
#include "SmileyBox.h"
#include "SpeedButton.h"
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

#include <algorithm>
#include <ranges>
#include <span>
#include <utility>

namespace {

constexpr const char* MakerFolder = "Quorvane";

QString Hint(std::string_view text) {
    return FromCp1252(text).replace(QChar('\r'), QChar('\n'));
}

QString OneCharacter(char c) {
    return FromCp1252(std::string_view(&c, 1));
}

QLineEdit* ExerciseField(QWidget* parent, const QString& name, const QRect& geometry,
                         const char* hint) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setToolTip(QString::fromLatin1(hint));
    field->setAccessibleName(QString::fromLatin1(hint));
    field->setTextMargins(0, 0, 0, 0);
    return field;
}

// setText leaves the caret at the end, and a number wider than the field would scroll there
// and hide its sign; an operand shows its start and is cut at its end.
void ShowOperand(QLineEdit* field, const std::string& text) {
    field->setText(FromCp1252(text));
    field->setCursorPosition(0);
}

QLabel* CentredLabel(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QRect Rect(const ControlPlace& place) {
    return {place.Left, place.Top, place.Width, place.Height};
}

SpeedButton* NamedButton(QWidget* parent, const QString& name, const ControlPlace& place, int group,
                         bool allowAllUp, int tag) {
    auto* button = new SpeedButton(parent, group, allowAllUp, tag);
    button->setObjectName(name);
    button->setGeometry(Rect(place));
    return button;
}

SpeedButton* GlyphButton(QWidget* parent, std::string_view name, const ControlPlace& place,
                         int group, const char* picture, int pictureSize) {
    auto* button = NamedButton(parent, Name(name), place, group, true, 1);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(LoadDensePicture(QString::fromLatin1(picture)));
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
    // The sizes between, for a title bar on a denser screen. Picked by their names' start: a
    // name filter would bring in the regular-expression engine for this alone.
    for (const auto& [path, prefix] :
         {std::pair(QStringLiteral(":/icons"), QString()),
          std::pair(QStringLiteral(":/dense"), QStringLiteral("kopfquiz-"))}) {
        const QDir folder(path);
        for (const QString& name : folder.entryList(QDir::Files)) {
            if (!name.startsWith(prefix)) {
                continue;
            }
            QImageReader png(folder.filePath(name), "png");
            png.setAutoDetectImageFormat(false);
            icon.addPixmap(QPixmap::fromImage(png.read()));
        }
    }
    return icon;
}

// The buttons of a range column, one row per value, the first pressed as the layout has it.
template <size_t Count>
std::array<SpeedButton*, Count> CreateRangeColumn(QWidget* parent, const RangeColumn& column,
                                                  const std::array<int32_t, Count>& values) {
    const qsizetype captionWidth = QString::number(*std::ranges::max_element(values)).size();
    std::array<SpeedButton*, Count> buttons{};
    for (size_t row = 0; row < Count; ++row) {
        const int32_t value = values[row];
        const QString name =
            Name(column.NamePrefix) + QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
        buttons[row] =
            NamedButton(parent, name, SettingsRowPlace(column.Left, column.Width, int(row)),
                        column.GroupIndex, false, value);
        buttons[row]->setText(QStringLiteral("%1").arg(value, int(captionWidth)));
        buttons[row]->setAccessibleName(FromCp1252(column.SpokenName) + QLatin1Char(' ') +
                                        QString::number(value));
    }
    buttons.front()->SetDown(true);
    return buttons;
}

// A stored range that is no button's value presses none, leaving the column as it was.
template <typename Column> void PressButtonOfValue(const Column& column, int32_t value) {
    for (SpeedButton* button : column) {
        if (button->Tag() == value) {
            button->SetDown(true);
        }
    }
}

// A radio menu of signs; the tag of an item is its place from 1.
QMenu* SignMenu(QWidget* parent, std::string_view name, std::span<const SignItem> items) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(Name(name));
    // A popup does not inherit the window's font; in the small default one "·" is a speck.
    menu->setFont(parent->font());
    auto* group = new QActionGroup(menu);
    int tag = 1;
    for (const SignItem& sign : items) {
        auto* item = menu->addAction(OneCharacter(sign.Sign));
        item->setObjectName(Name(sign.Name));
        item->setCheckable(true);
        item->setData(tag++);
        group->addAction(item);
    }
    return menu;
}

// Marks the first item whose caption is the sign; with none, no mark changes.
void MarkItemOfSign(const QMenu* menu, char sign) {
    for (QAction* item : menu->actions()) {
        if (item->text() == OneCharacter(sign)) {
            item->setChecked(true);
            return;
        }
    }
}

} // namespace

TFormMain::TFormMain(FormMainServices services)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      session_(State, Sounds, services_.Random, services_.Player, *this) {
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
    // Decoding every size and handing them to the window system can wait until the exercise
    // is on the screen.
    RunAfterFirstFrame(*this, [this] { setWindowIcon(ProgramIcon()); });

    EditOperand1 =
        ExerciseField(this, QStringLiteral("EditOperand1"), {8, 8, 68, 32}, "Erster Operand");
    LabelOperator = CentredLabel(this, QStringLiteral("LabelOperator"), {89, 10, 24, 28});
    LabelOperator->setToolTip(QStringLiteral("Operator"));
    EditOperand2 =
        ExerciseField(this, QStringLiteral("EditOperand2"), {124, 8, 68, 32}, "Zweiter Operand");
    LabelEqual = CentredLabel(this, QStringLiteral("LabelEqual"), {204, 12, 24, 28});
    LabelEqual->setFont(EqualSignFont());
    LabelEqual->setText(QStringLiteral("="));
    LabelEqual->setAccessibleName(QStringLiteral("gleich"));
    EditResult = new ResultEdit(this);
    EditResult->setObjectName(QStringLiteral("EditResult"));
    EditResult->setGeometry(240, 8, 96, 32);
    EditResult->setMaxLength(5);
    EditResult->setToolTip(QStringLiteral("Ergebnis"));
    EditResult->setAccessibleName(QStringLiteral("Ergebnis"));
    EditResult->setTextMargins(0, 0, 0, 0);

    CreateSettingsButtons();
    CreateKeypad();

    BevelSeparator = new QFrame(this);
    BevelSeparator->setObjectName(QStringLiteral("BevelSeparator"));
    BevelSeparator->setGeometry(124, 123, 68, 2);
    BevelSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    BevelSeparator->setLineWidth(1);
    BevelSeparator->setAccessibleName(QStringLiteral("Trennlinie der Punktetafel"));

    TimerAfterSoundPlaying = new QTimer(this);
    TimerAfterSoundPlaying->setObjectName(QStringLiteral("TimerAfterSoundPlaying"));
    TimerAfterSoundPlaying->setInterval(100);

    EditResult->setFocus();
}

void TFormMain::CreateSettingsButtons() {
    OperandRangeButtons = CreateRangeColumn(this, OperandRangeColumn, OperandRangeValues);
    ResultRangeButtons = CreateRangeColumn(this, ResultRangeColumn, ResultRangeValues);

    for (size_t row = 0; row < OperatorButtonRows.size(); ++row) {
        const int number = int(row) + 1;
        OperatorButtons[row] =
            NamedButton(this, Name(OperatorButtonRows[row].Name),
                        SettingsRowPlace(OperatorColumnLeft, OperatorButtonWidth, int(row)), number,
                        true, number);
        OperatorButtons[row]->setAccessibleName(FromCp1252(OperatorButtonRows[row].SpokenName));
    }

    constexpr int toggleLeft = 200;
    constexpr int toggleWidth = 32;
    SpeedButtonNegEnabled = NamedButton(this, QStringLiteral("SpeedButtonNegEnabled"),
                                        SettingsRowPlace(toggleLeft, toggleWidth, 0), 6, true, 1);
    SpeedButtonNegEnabled->setToolTip(QStringLiteral("auch negative Zahlen zulassen"));
    SpeedButtonNegEnabled->setAccessibleName(QStringLiteral("Negative Zahlen"));
    SpeedButtonSoundEnabled =
        GlyphButton(this, "SpeedButtonSoundEnabled", SettingsRowPlace(toggleLeft, toggleWidth, 1),
                    7, ":/GlyphSoundEnabled", 28);
    SpeedButtonSoundEnabled->setToolTip(QStringLiteral("Sound aktivieren"));
    SpeedButtonSoundEnabled->setAccessibleName(QStringLiteral("Klang"));
    SpeedButtonScoresEnabled =
        GlyphButton(this, "SpeedButtonScoresEnabled", SettingsRowPlace(toggleLeft, toggleWidth, 2),
                    8, ":/GlyphScoresEnabled", 19);
    SpeedButtonScoresEnabled->setToolTip(QStringLiteral("Scores anzeigen"));
    SpeedButtonScoresEnabled->setAccessibleName(QStringLiteral("Punktetafel"));
    SpeedButtonSettings =
        GlyphButton(this, "SpeedButtonSettings", SettingsRowPlace(toggleLeft, toggleWidth, 3), 9,
                    ":/GlyphSettings", 28);
    SpeedButtonSettings->setToolTip(QStringLiteral("Einstellungen"));
    SpeedButtonSettings->setAccessibleName(QStringLiteral("Einstellungen"));
    SpeedButtonSettings->SetDown(true);
}

void TFormMain::CreateKeypad() {
    // Tab order: the result field first, then the keypad in its table's order; the operand
    // fields take no Tab.
    QWidget* previous = EditResult;
    for (const KeypadKey& key : KeypadKeys) {
        auto* button = new QPushButton(FromCp1252(key.Caption), this);
        button->setObjectName(Name(key.Name));
        button->setGeometry(Rect(key.Place));
        button->setAccessibleName(FromCp1252(key.SpokenName));
        if (!key.Hint.empty()) {
            button->setToolTip(Hint(key.Hint));
        }
        // Return and Enter press a focused keypad button as Space does; Qt grants that only
        // to buttons in dialogs unless told.
        button->setAutoDefault(true);
        setTabOrder(previous, button);
        previous = button;
        connect(button, &QPushButton::clicked, this,
                [this, button] { ButtonCipherOnClick(button); });
        if (key.Role == KeypadRole::Backspace) {
            // A font of its own, with exactly the window's values.
            button->setFont(font());
            ButtonBackspace = button;
        } else if (key.Role == KeypadRole::Enter) {
            ButtonEnter = button;
        }
    }
}

void TFormMain::CreateSignMenus() {
    PopupMenuOperatorCharMul = SignMenu(this, "PopupMenuOperatorCharMul", MulSignItems);
    PopupMenuOperatorCharDiv = SignMenu(this, "PopupMenuOperatorCharDiv", DivSignItems);
}

void TFormMain::ConnectHandlers() {
    EditResult->SetKeyFilter([this](char& key) { session_.EditResultOnKeyPress(key); });

    for (const auto& column : {std::span<SpeedButton* const>(OperandRangeButtons),
                               std::span<SpeedButton* const>(ResultRangeButtons)}) {
        for (SpeedButton* button : column) {
            connect(button, &SpeedButton::clicked, this,
                    [this, button] { SpeedButtonRangeOnClick(button); });
        }
    }
    for (SpeedButton* button : OperatorButtons) {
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
    const auto openOnRightClick = [this](SpeedButton* button, QMenu* menu,
                                         void (TFormMain::*onPopup)()) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button, menu, onPopup](const QPoint& at) {
                    (this->*onPopup)();
                    menu->exec(button->mapToGlobal(at));
                });
    };
    openOnRightClick(OperatorButtons[OperationMul], PopupMenuOperatorCharMul,
                     &TFormMain::PopupMenuOperatorCharMulOnPopup);
    openOnRightClick(OperatorButtons[OperationDiv], PopupMenuOperatorCharDiv,
                     &TFormMain::PopupMenuOperatorCharDivOnPopup);
    connect(PopupMenuOperatorCharMul, &QMenu::triggered, this,
            &TFormMain::PopupMenuOperatorCharMulOnClick);
    connect(PopupMenuOperatorCharDiv, &QMenu::triggered, this,
            &TFormMain::PopupMenuOperatorCharDivOnClick);

    connect(TimerAfterSoundPlaying, &QTimer::timeout, this,
            &TFormMain::TimerAfterSoundPlayingOnTimer);
}

void TFormMain::CreateScoreBoard() {
    const QRect line = BevelSeparator->geometry();
    for (size_t field = 0; field < ScoreFields.size(); ++field) {
        const ScoreField& place = ScoreFields[field];
        smileys_[field] = LoadDensePicture(Name(place.Picture));
        auto& boxes = place.Correct ? CorrectSmileys : WrongSmileys;
        for (int number = 1; number <= ScoreBoxCount; ++number) {
            const BoxPosition position =
                ScoreBoxPosition(place.Correct, number, line.left(), line.top(), line.height());
            auto* box = new SmileyBox(this, place.Tag, smileys_[field], Name(place.Hint));
            box->move(position.Left, position.Top);
            box->setAccessibleName(
                QStringLiteral("Platz %1: %2").arg(number).arg(Name(place.Hint)));
            boxes[size_t(number - 1)] = box;
        }
    }
}

void TFormMain::FormMainOnCreate() {
    lockFilter_ = new InputLockFilter(this, State, *EditResult);
    qApp->installEventFilter(lockFilter_);

    CreateScoreBoard();

    const ExePaths paths = DeriveExePaths(services_.ExeFileName);
    setWindowTitle(QLatin1Char(' ') +
                   QFile::decodeName(QByteArray::fromStdString(paths.ExeBaseName)));

    State.ExeFileName = paths.ExeFileName;
    State.ExeDir = paths.ExeDir;
    State.ExeBaseName = paths.ExeBaseName;
    State.IniFileName =
        GetUserIniFileName(MakerFolder, State.ExeDir, State.ExeBaseName, false, services_.Folders);

    LoadSettings(State, loadedPosition_);
    move(loadedPosition_.Left, loadedPosition_.Top);

    PressButtonOfValue(OperandRangeButtons, State.OperandRange);
    PressButtonOfValue(ResultRangeButtons, State.ResultRange);

    for (size_t operation = 0; operation < OperatorButtons.size(); ++operation) {
        SpeedButton* button = OperatorButtons[operation];
        button->setText(OneCharacter(OperationSign(State, int32_t(operation))));
        button->SetDown(State.*OperatorButtonRows[operation].Enabled);
        button->setToolTip(Hint(OperatorButtonRows[operation].Hint));
    }
    for (SpeedButton* button : OperandRangeButtons) {
        button->setToolTip(Hint(OperandRangeColumn.Hint));
    }
    for (SpeedButton* button : ResultRangeButtons) {
        button->setToolTip(Hint(ResultRangeColumn.Hint));
    }
    SpeedButtonNegEnabled->setText(OneCharacter('\xB1'));

    CollectSoundSets(Sounds, State, UserSoundDir(services_.Folders.DataHome()));

    SpeedButtonNegEnabled->SetDown(State.NegEnabled);

    SpeedButtonSoundEnabled->SetDown(State.SoundEnabled);
    SpeedButtonSoundEnabled->setVisible(State.SoundAvailable);

    SpeedButtonScoresEnabled->SetDown(State.ScoresEnabled);
    SpeedButtonScoresEnabledOnClick(this);

    State.InputLocked = false;

    SpeedButtonSettingsOnClick(this);

    services_.Random.SeedRandom();
    session_.NewExercise();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    FormMainOnClose();
    event->accept();
}

void TFormMain::FormMainOnClose() {
    SaveSettings(State, PositionToSave(), *this);
    session_.PlayExitSound();
}

WindowPosition TFormMain::PositionToSave() const {
    if (!services_.WindowPositionKnown) {
        return loadedPosition_;
    }
    return {x(), y()};
}

void TFormMain::SpeedButtonRangeOnClick(SpeedButton* sender) {
    // When the two ranges would cross, the other column moves to its nearest value on the far
    // side: the smallest result range above the operand range, or the largest operand range
    // below the result range. The first result button and the last operand button are never
    // tried.
    if (sender->GroupIndex() == OperandRangeColumn.GroupIndex) {
        State.OperandRange = sender->Tag();
        if (State.OperandRange > State.ResultRange) {
            for (SpeedButton* candidate : ResultRangeButtons | std::views::drop(1)) {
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
            for (SpeedButton* candidate :
                 OperandRangeButtons | std::views::reverse | std::views::drop(1)) {
                if (candidate->Tag() < State.ResultRange) {
                    candidate->SetDown(true);
                    State.OperandRange = candidate->Tag();
                    break;
                }
            }
        }
    }
    session_.NewExercise();
}

void TFormMain::SpeedButtonOperatorOnClick(SpeedButton* sender) {
    if (std::ranges::none_of(OperatorButtons, &SpeedButton::Down)) {
        sender->SetDown(true);
        return;
    }
    for (size_t operation = 0; operation < OperatorButtons.size(); ++operation) {
        State.*OperatorButtonRows[operation].Enabled = OperatorButtons[operation]->Down();
    }
    session_.NewExercise();
}

void TFormMain::SpeedButtonNegEnabledOnClick() {
    State.NegEnabled = SpeedButtonNegEnabled->Down();
    session_.NewExercise();
}

void TFormMain::SpeedButtonSoundEnabledOnClick() {
    State.SoundEnabled = SpeedButtonSoundEnabled->Down();
    State.InputLocked = false;
}

void TFormMain::SpeedButtonScoresEnabledOnClick(QObject* sender) {
    session_.ScoresEnabledClicked(SpeedButtonScoresEnabled->Down(),
                                  sender == SpeedButtonScoresEnabled);
}

void TFormMain::SpeedButtonSettingsOnClick(QObject* sender) {
    if (sender == SpeedButtonSettings) {
        State.ShowSettings = SpeedButtonSettings->Down();
    } else {
        SpeedButtonSettings->SetDown(State.ShowSettings);
    }
    for (const auto& family : {std::span<SpeedButton* const>(OperandRangeButtons),
                               std::span<SpeedButton* const>(ResultRangeButtons),
                               std::span<SpeedButton* const>(OperatorButtons)}) {
        for (SpeedButton* button : family) {
            button->setVisible(State.ShowSettings);
        }
    }
    SpeedButtonNegEnabled->setVisible(State.ShowSettings);
    SpeedButtonScoresEnabled->setVisible(State.ShowSettings);
    SpeedButtonSoundEnabled->setVisible(State.ShowSettings && State.SoundAvailable);
}

void TFormMain::PopupMenuOperatorCharMulOnPopup() {
    MarkItemOfSign(PopupMenuOperatorCharMul, State.OperatorCharMul);
}

void TFormMain::PopupMenuOperatorCharDivOnPopup() {
    MarkItemOfSign(PopupMenuOperatorCharDiv, State.OperatorCharDiv);
}

void TFormMain::PopupMenuOperatorCharMulOnClick(QAction* sender) {
    State.OperatorCharMul = ToCp1252(sender->text().left(1)).front();
    OperatorButtons[OperationMul]->setText(OneCharacter(State.OperatorCharMul));
    if (State.Operation == OperationMul) {
        LabelOperator->setText(OneCharacter(State.OperatorCharMul));
    }
}

void TFormMain::PopupMenuOperatorCharDivOnClick(QAction* sender) {
    State.OperatorCharDiv = ToCp1252(sender->text().left(1)).front();
    OperatorButtons[OperationDiv]->setText(OneCharacter(State.OperatorCharDiv));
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
    LabelOperator->setAccessibleName(
        FromCp1252(OperatorButtonRows.at(size_t(State.Operation)).SpokenSign));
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
    CorrectSmileys.at(size_t(number - 1))->setVisible(visible);
}

void TFormMain::SetWrongBoxVisible(int number, bool visible) {
    WrongSmileys.at(size_t(number - 1))->setVisible(visible);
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
