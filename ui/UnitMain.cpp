#include "UnitMain.h"

#include "AfterFirstFrame.h"
#include "Cp1252.h"
#include "DensePicture.h"
#include "FixedSizeHints.h"
#include "InputLockFilter.h"
#include "KeypadButton.h"
#include "ProgramIcon.h"
#include "ResultEdit.h"
#include "ScreenPaint.h"
#include "SettingsKeyboardRoad.h"
#include "SmileyBox.h"
#include "SpeedButton.h"
#include "SpokenNotice.h"
#include "WindowAccessible.h"
#include "WindowFonts.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTimer>

#include <algorithm>
#include <ranges>
#include <span>
#include <utility>

namespace {

QString Hint(std::string_view text) {
    return FromCp1252(text).replace(QChar('\r'), QChar('\n'));
}

QString OneCharacter(char c) {
    return FromCp1252(std::string_view(&c, 1));
}

QRect Rect(const ControlPlace& place) {
    return {place.Left, place.Top, place.Width, place.Height};
}

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Names, place, hint and spoken name of a control of the exercise row.
template <typename Control>
Control* MakeExerciseControl(QWidget* parent, const ExerciseRowControl& row) {
    auto* control = new Control(parent);
    control->setObjectName(Name(row.Name));
    control->setGeometry(Rect(row.Place));
    if (!row.Hint.empty()) {
        control->setToolTip(FromCp1252(row.Hint));
    }
    if (!row.SpokenName.empty()) {
        control->setAccessibleName(FromCp1252(row.SpokenName));
    }
    return control;
}

// An operand field shows, and never takes the focus: keys typed after a click on it still go
// to the result field.
QLineEdit* ExerciseField(QWidget* parent, const ExerciseRowControl& row) {
    auto* field = MakeExerciseControl<QLineEdit>(parent, row);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setTextMargins(0, 0, 0, 0);
    return field;
}

// Width of the room a line edit draws its text in: its contents less the margin the edit keeps
// on either side of the text.
int TextRoom(const QLineEdit& field) {
    constexpr int lineEditTextMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    return field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field).width() -
           2 * lineEditTextMargin;
}

// An operand is shown whole: one longer than the field holds in the window's font (a
// difference of two negative numbers can have five characters) takes a smaller font.
void ShowOperand(QLineEdit* field, const std::string& text) {
    const QString shown = FromCp1252(text);
    field->setFont(FontFitting(field->parentWidget()->font(), shown, TextRoom(*field)));
    field->setText(shown);
    field->setCursorPosition(0);
}

QLabel* CentredLabel(QWidget* parent, const ExerciseRowControl& row) {
    auto* label = MakeExerciseControl<QLabel>(parent, row);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

SpeedButton* NamedButton(QWidget* parent, const QString& name, const ControlPlace& place, int group,
                         bool allowAllUp, int tag) {
    auto* button = new SpeedButton(parent, group, allowAllUp, tag);
    button->setObjectName(name);
    button->setGeometry(Rect(place));
    return button;
}

// A switch of the switch column: a toggle in a group of its own, with a caption or a picture.
SpeedButton* SwitchButton(QWidget* parent, const SwitchButtonRow& row, int rowNumber) {
    auto* button = NamedButton(parent, Name(row.Name),
                               SettingsRowPlace(SwitchColumnLeft, SwitchButtonWidth, rowNumber),
                               row.GroupIndex, true, 1);
    if (row.Picture.empty()) {
        button->setText(FromCp1252(row.Caption));
    } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(LoadDensePicture(Name(row.Picture)));
        button->setIconSize(QSize(row.PictureSize, row.PictureSize));
    }
    button->setToolTip(Hint(row.Hint));
    button->setAccessibleName(FromCp1252(row.SpokenName));
    return button;
}

// The buttons of a range column, one row per value, the first pressed as the layout has it.
std::vector<SpeedButton*> CreateRangeColumn(QWidget* parent, const RangeColumn& column) {
    const qsizetype captionWidth = QString::number(std::ranges::max(column.Values)).size();
    std::vector<SpeedButton*> buttons;
    for (size_t row = 0; row < column.Values.size(); ++row) {
        const int32_t value = column.Values[row];
        auto* button = NamedButton(parent, QString::fromStdString(RangeButtonName(column, row)),
                                   SettingsRowPlace(column.Left, column.Width, int(row)),
                                   column.GroupIndex, false, value);
        button->setText(QStringLiteral("%1").arg(value, int(captionWidth)));
        button->setToolTip(Hint(column.Hint));
        button->setAccessibleName(FromCp1252(column.SpokenName) + QLatin1Char(' ') +
                                  QString::number(value));
        buttons.push_back(button);
    }
    buttons.front()->SetDown(true);
    return buttons;
}

// A value that is no button's, which only a hand-edited file gives, presses none and leaves the
// column as it was.
void PressButtonOfValue(std::span<SpeedButton* const> column, int32_t value) {
    for (SpeedButton* button : column) {
        if (button->Tag() == value) {
            button->SetDown(true);
        }
    }
}

// A radio menu of the operation's sign choices, in their order.
QMenu* CreateSignMenu(QWidget* parent, const SignMenu& table) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(Name(table.Name));
    menu->setAccessibleName(QStringLiteral("Zeichen f\u00FCr ") +
                            FromCp1252(OperationOf(table.Operation).SpokenName));
    // A popup does not inherit the window's font; in the small default one "·" is a speck.
    menu->setFont(parent->font());
    auto* group = new QActionGroup(menu);
    const std::string_view signs = OperationOf(table.Operation).SignChoices;
    for (size_t item = 0; item < signs.size(); ++item) {
        auto* action = menu->addAction(OneCharacter(signs[item]));
        action->setObjectName(Name(table.ItemNames.at(item)));
        action->setCheckable(true);
        action->setData(QVariant::fromValue(signs[item]));
        group->addAction(action);
    }
    return menu;
}

} // namespace

TFormMain::TFormMain(FormMainServices services)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      showErrorBox_(std::move(services.ShowErrorBox)),
      stopSoundForClose_(std::move(services.StopSoundForClose)),
      practice_(PracticeServices{std::move(services.ExeFileName), services.Random, services.Player,
                                 services.Folders, static_cast<AfterSoundDelay&>(*this),
                                 services.WindowPositionKnown},
                *this) {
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
    QAccessible::installFactory(WindowAccessible);
    setAccessibleName(FromCp1252(WindowSpokenName));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // Decoding every size and handing them to the window system can wait until the exercise
    // is on the screen.
    RunAfterFirstFrame(*this, [this] { setWindowIcon(ProgramIcon()); });

    CreateExerciseRow();
    CreateSettingsButtons();
    CreateKeypad();

    BevelSeparator = new QFrame(this);
    BevelSeparator->setObjectName(QStringLiteral("BevelSeparator"));
    BevelSeparator->setGeometry(Rect(SeparatorPlace));
    BevelSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    BevelSeparator->setLineWidth(1);

    NoticeSpoken = new SpokenNotice(this);
    NoticeSpoken->setObjectName(QStringLiteral("NoticeSpoken"));

    TimerAfterSoundPlaying = new QTimer(this);
    TimerAfterSoundPlaying->setObjectName(QStringLiteral("TimerAfterSoundPlaying"));
    TimerAfterSoundPlaying->setInterval(100);

    EditResult->setFocus();
}

void TFormMain::CreateExerciseRow() {
    EditOperand1 = ExerciseField(this, Operand1Control);
    LabelOperator = CentredLabel(this, OperatorControl);
    EditOperand2 = ExerciseField(this, Operand2Control);
    LabelEqual = CentredLabel(this, EqualControl);
    LabelEqual->setFont(EqualSignFont());
    LabelEqual->setText(QStringLiteral("="));
    EditResult = MakeExerciseControl<ResultEdit>(this, ResultControl);
    // Room for the longest answer the ranges allow, and no more, shown whole: in the window's
    // font while it fits, else in the largest smaller one that does. The caret at the text's end
    // takes a pixel of the room too.
    EditResult->setMaxLength(WidestResultLength);
    EditResult->setTextMargins(0, 0, 0, 0);
    const QFont fitted =
        FontFitting(font(), QString::number(WidestResult), TextRoom(*EditResult) - 1);
    if (fitted != font()) {
        EditResult->setFont(fitted);
    }
}

void TFormMain::CreateSettingsButtons() {
    for (size_t column = 0; column < RangeColumns.size(); ++column) {
        RangeColumnButtons[column] = CreateRangeColumn(this, RangeColumns[column]);
    }

    for (size_t row = 0; row < OperatorButtonRows.size(); ++row) {
        const int number = int(row) + 1;
        OperatorButtons[row] =
            NamedButton(this, Name(OperatorButtonRows[row].Name),
                        SettingsRowPlace(OperatorColumnLeft, OperatorButtonWidth, int(row)), number,
                        true, number);
        OperatorButtons[row]->setToolTip(Hint(OperatorButtonRows[row].Hint));
        OperatorButtons[row]->setAccessibleName(FromCp1252(Operations[row].SpokenName));
    }

    for (size_t row = 0; row < SwitchButtonRows.size(); ++row) {
        SwitchButtons[row] = SwitchButton(this, SwitchButtonRows[row], int(row));
    }
    SwitchButtons[SwitchSettings]->SetDown(true);
}

void TFormMain::CreateKeypad() {
    // Tab order: the result field first, then the keypad in its table's order; the operand
    // fields take no Tab.
    QWidget* previous = EditResult;
    for (size_t row = 0; row < KeypadKeys.size(); ++row) {
        const KeypadKey& key = KeypadKeys[row];
        auto* button = new KeypadButton(FromCp1252(key.Caption), this);
        button->setObjectName(Name(key.Name));
        button->setGeometry(Rect(key.Place));
        button->setAccessibleName(FromCp1252(key.SpokenName));
        if (!key.Hint.empty()) {
            button->setToolTip(Hint(key.Hint));
        }
        // Return and Enter press a focused keypad button as Space does; Qt grants that only
        // to buttons in dialogs unless told.
        button->setAutoDefault(true);
        // A caption that would overflow its key (the backspace's two characters) takes a
        // smaller font; the others keep the window's.
        QStyleOptionButton option;
        option.initFrom(button);
        const QFont fitted = FontFitting(
            font(), button->text(),
            style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width());
        if (fitted != font()) {
            button->setFont(fitted);
        }
        setTabOrder(previous, button);
        previous = button;
        KeypadButtons[row] = button;
    }
}

void TFormMain::CreateSignMenus() {
    for (size_t row = 0; row < SignMenus.size(); ++row) {
        SignMenuControls[row] = CreateSignMenu(this, SignMenus[row]);
    }
}

void TFormMain::ConnectHandlers() {
    EditResult->SetKeyFilter([this](char& key) { practice_.EditResultOnKeyPress(key); });
    EditResult->SetTextGate(
        [this] { return practice_.Answer(LearnerInput::FieldText) == InputAnswer::Acted; });

    for (size_t column = 0; column < RangeColumns.size(); ++column) {
        const std::vector<SpeedButton*>& buttons = RangeColumnButtons[column];
        for (size_t row = 0; row < buttons.size(); ++row) {
            connect(buttons[row], &SpeedButton::clicked, this,
                    [this, column, row] { SpeedButtonRangeOnClick(column, row); });
        }
    }
    for (size_t operation = 0; operation < OperatorButtons.size(); ++operation) {
        connect(OperatorButtons[operation], &SpeedButton::clicked, this,
                [this, operation] { SpeedButtonOperatorOnClick(int32_t(operation)); });
    }
    for (size_t row = 0; row < SwitchButtons.size(); ++row) {
        connect(SwitchButtons[row], &SpeedButton::clicked, this,
                [this, row] { SpeedButtonSwitchOnClick(row); });
    }
    for (size_t row = 0; row < KeypadButtons.size(); ++row) {
        connect(KeypadButtons[row], &QPushButton::clicked, this,
                [this, row] { ButtonCipherOnClick(KeypadKeys[row]); });
    }

    // A sign menu opens on a right click of its operation's button.
    for (size_t row = 0; row < SignMenus.size(); ++row) {
        QMenu* menu = SignMenuControls[row];
        SpeedButton* button = OperatorButtons.at(size_t(SignMenus[row].Operation));
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, row, button, menu](const QPoint& at) {
                    PopupMenuOperatorCharOnPopup(row);
                    menu->exec(button->mapToGlobal(at));
                    // The closed menu hands the keyboard back to the button without a word to
                    // a screen reader, which would otherwise stay with the window as a whole.
                    if (button->hasFocus()) {
                        QAccessibleEvent focus(button, QAccessible::Focus);
                        QAccessible::updateAccessibility(&focus);
                    }
                });
        connect(menu, &QMenu::triggered, this, [this, row](QAction* item) {
            PopupMenuOperatorCharOnClick(row, item->data().value<char>());
        });
    }

    connect(TimerAfterSoundPlaying, &QTimer::timeout, this,
            &TFormMain::TimerAfterSoundPlayingOnTimer);

    // The settings buttons take no focus of their own; the keyboard reaches them by this road,
    // column by column as they stand from left to right.
    std::vector<std::pair<int, std::vector<SpeedButton*>>> columns;
    for (size_t column = 0; column < RangeColumns.size(); ++column) {
        columns.emplace_back(RangeColumns[column].Left, RangeColumnButtons[column]);
    }
    columns.emplace_back(OperatorColumnLeft,
                         std::vector(OperatorButtons.begin(), OperatorButtons.end()));
    columns.emplace_back(SwitchColumnLeft, std::vector(SwitchButtons.begin(), SwitchButtons.end()));
    std::ranges::sort(columns, {}, &std::pair<int, std::vector<SpeedButton*>>::first);
    std::vector<std::vector<SpeedButton*>> leftToRight;
    for (auto& column : columns) {
        leftToRight.push_back(std::move(column.second));
    }
    new SettingsKeyboardRoad(*this, practice_, *EditResult, std::move(leftToRight));
}

void TFormMain::CreateScoreBoard() {
    for (size_t field = 0; field < ScoreFields.size(); ++field) {
        const ScoreField& place = ScoreFields[field];
        smileys_[field] = LoadDensePicture(Name(place.Picture));
        auto& boxes = place.Correct ? CorrectSmileys : WrongSmileys;
        for (int number = 1; number <= ScoreBoxCount; ++number) {
            const BoxPosition position =
                ScoreBoxPosition(place.Correct, number, SeparatorPlace.Left, SeparatorPlace.Top,
                                 SeparatorPlace.Height);
            auto* box = new SmileyBox(this, place.Tag, smileys_[field], Name(place.Hint));
            box->move(position.Left, position.Top);
            box->setAccessibleName(
                QStringLiteral("Platz %1: %2").arg(number).arg(Name(place.Hint)));
            boxes[size_t(number - 1)] = box;
        }
    }
}

void TFormMain::FormMainOnCreate() {
    lockFilter_ = new InputLockFilter(this, practice_, *EditResult);
    qApp->installEventFilter(lockFilter_);

    CreateScoreBoard();

    practice_.Start();
    setWindowTitle(QFile::decodeName(QByteArray::fromStdString(practice_.WindowTitle())));
    move(practice_.LoadedPosition().Left, practice_.LoadedPosition().Top);
    ShowSettingsState();
}

void TFormMain::ShowSettingsState() {
    const PracticeState& state = practice_.State();
    const PracticeSettings& settings = practice_.Settings();
    for (size_t column = 0; column < RangeColumns.size(); ++column) {
        PressButtonOfValue(RangeColumnButtons[column], settings.*RangeColumns[column].Mirrors);
        for (SpeedButton* button : RangeColumnButtons[column]) {
            button->setVisible(SettingsButtonsShown(state));
        }
    }
    for (size_t operation = 0; operation < OperatorButtons.size(); ++operation) {
        SpeedButton* button = OperatorButtons[operation];
        const QString sign = OneCharacter(OperationSign(settings, int32_t(operation)));
        button->setText(sign);
        // A sign the learner chose is told with the operation, as the button shows it.
        if (!Operations[operation].SignChoices.empty()) {
            button->setAccessibleName(FromCp1252(Operations[operation].SpokenName) +
                                      QStringLiteral(", Zeichen ") + sign);
        }
        button->SetDown(OperationEnabled(settings, int32_t(operation)));
        button->setVisible(SettingsButtonsShown(state));
    }
    for (size_t row = 0; row < SwitchButtons.size(); ++row) {
        const SwitchButtonRow& table = SwitchButtonRows[row];
        SwitchButtons[row]->SetDown(settings.*table.Mirrors);
        switch (table.Shown) {
        case SwitchShown::Always:
            break;
        case SwitchShown::WithSettings:
            SwitchButtons[row]->setVisible(SettingsButtonsShown(state));
            break;
        case SwitchShown::WithSettingsAndSound:
            SwitchButtons[row]->setVisible(SoundButtonShown(state));
            break;
        }
    }
}

void TFormMain::closeEvent(QCloseEvent* event) {
    switch (practice_.Close({x(), y()})) {
    case InputAnswer::Acted:
        event->accept();
        return;
    case InputAnswer::Deferred:
        // The answer's handling is still under way below this event; the close waits for it,
        // and the sound need not be heard to its end.
        event->ignore();
        if (stopSoundForClose_) {
            stopSoundForClose_();
        }
        return;
    case InputAnswer::Dropped:
        event->ignore();
        return;
    }
}

void TFormMain::SpeedButtonRangeOnClick(size_t column, size_t row) {
    // The other column, which the choice may have moved along.
    const RangeColumn& other = RangeColumns.at(1 - column);
    const int32_t before = practice_.Settings().*other.Mirrors;
    (practice_.*RangeColumns.at(column).OnClick)(row);
    ShowSettingsState();
    if (const int32_t after = practice_.Settings().*other.Mirrors; after != before) {
        NoticeSpoken->Tell(FromCp1252(other.SpokenName) + QLatin1Char(' ') +
                           QString::number(after));
    }
}

void TFormMain::SpeedButtonOperatorOnClick(int32_t operation) {
    practice_.SwitchOperation(operation, OperatorButtons.at(size_t(operation))->Down());
    ShowSettingsState();
}

void TFormMain::SpeedButtonSwitchOnClick(size_t row) {
    (practice_.*SwitchButtonRows.at(row).OnClick)(SwitchButtons.at(row)->Down());
    ShowSettingsState();
}

void TFormMain::PopupMenuOperatorCharOnPopup(size_t menu) {
    QMenu* control = SignMenuControls.at(menu);
    // Orca 43 does not say the name of a menu that pops up, only the item that takes the focus
    // in it: the name is told before that item, by key and by mouse alike.
    NoticeSpoken->Tell(control->accessibleName());
    const char sign = OperationSign(practice_.Settings(), SignMenus.at(menu).Operation);
    for (QAction* item : control->actions()) {
        if (item->data().value<char>() == sign) {
            item->setChecked(true);
            // The menu opens on the current sign, highlighted and with the focus, so that a
            // screen reader says it and the arrows start from it. Made active once the menu
            // shows: a hidden menu has no item with the focus to tell of.
            QMetaObject::invokeMethod(
                control, [control, item] { control->setActiveAction(item); }, Qt::QueuedConnection);
            return;
        }
    }
}

void TFormMain::PopupMenuOperatorCharOnClick(size_t menu, char sign) {
    practice_.ChooseSign(SignMenus.at(menu).Operation, sign);
    ShowSettingsState();
    NoticeSpoken->Tell(SignMenuControls.at(menu)->accessibleName() + QStringLiteral(": ") +
                       OneCharacter(sign));
}

void TFormMain::ButtonCipherOnClick(const KeypadKey& key) {
    if (practice_.Answer(LearnerInput::KeypadPress) != InputAnswer::Acted) {
        QCoreApplication::processEvents();
        return;
    }
    const QString text = OneCharacter(key.Character);
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // A digit's key code is its character's, and so is the minus's, which comes from the
    // numeric keypad.
    int code = key.Character;
    if (key.Character == KeyEnter) {
        code = Qt::Key_Return;
    } else if (key.Character == KeyBackspace) {
        code = Qt::Key_Backspace;
    } else if (key.Character == '-') {
        modifiers = Qt::KeypadModifier;
    }

    if (EditResult->hasSelectedText()) {
        EditResult->del();
    }
    EditResult->setFocus();
    EditResult->setCursorPosition(int(EditResult->text().size()));
    if (key.Character == '-') {
        // The minus starts the answer anew: it is accepted only at the start of the field.
        EditResult->clear();
    }
    // Posted, so the key reaches the field's filter after this handler has returned, exactly
    // like a key typed on the keyboard.
    QCoreApplication::postEvent(EditResult, new QKeyEvent(QEvent::KeyPress, code, modifiers, text));
    QCoreApplication::postEvent(EditResult,
                                new QKeyEvent(QEvent::KeyRelease, code, modifiers, text));
}

void TFormMain::TimerAfterSoundPlayingOnTimer() {
    TimerAfterSoundPlaying->stop();
    EditResult->setFocus();
    practice_.AfterSoundDelayEnded();
}

void TFormMain::NewExerciseShown(const ExerciseText& exercise) {
    ShowOperand(EditOperand1, exercise.Operand1);
    SignChanged(exercise.Sign);
    ShowOperand(EditOperand2, exercise.Operand2);
    DescribeExercise();
    // The first exercise is heard with the result field when the window comes up; every later
    // one is told as it comes, with whatever brought it.
    if (isVisible()) {
        NoticeSpoken->TellExercise(ExerciseWords());
    }
}

QString TFormMain::ExerciseWords() const {
    return QStringList{EditOperand1->text(), LabelOperator->accessibleName(), EditOperand2->text()}
        .join(QLatin1Char(' '));
}

void TFormMain::SignChanged(const std::string& sign) {
    LabelOperator->setText(FromCp1252(sign));
    LabelOperator->setAccessibleName(
        FromCp1252(OperationOf(practice_.Shown().Operation).SpokenSign));
    DescribeExercise();
}

void TFormMain::DescribeExercise() {
    // The result field is what has the focus: its description reads the exercise as a whole,
    // for a screen reader's question where the learner is.
    EditResult->setAccessibleDescription(ExerciseWords() + QLatin1Char(' ') +
                                         LabelEqual->accessibleName());
}

std::string TFormMain::ResultText() const {
    return ToCp1252(EditResult->text());
}

int TFormMain::ResultCaretPosition() const {
    return EditResult->CaretPosition();
}

void TFormMain::SetResultText(const std::string& text) {
    EditResult->ShowText(FromCp1252(text));
}

void TFormMain::ProcessPendingPaint() {
    PaintOnScreenNow(*this);
}

void TFormMain::Beep() {
    QApplication::beep();
}

void TFormMain::SoundStarted() {
    setCursor(Qt::WaitCursor);
    if (!busyCursorShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursorShown_ = true;
    }
}

void TFormMain::SoundEnded() {
    unsetCursor();
    if (busyCursorShown_) {
        QApplication::restoreOverrideCursor();
        busyCursorShown_ = false;
    }
}

void TFormMain::Start() {
    TimerAfterSoundPlaying->start();
}

void TFormMain::Stop() {
    TimerAfterSoundPlaying->stop();
}

void TFormMain::CloseDue() {
    // Once the event that led here is handled: an answer's handling or the signal's delivery.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible()) {
                close();
            }
        },
        Qt::QueuedConnection);
}

bool TFormMain::ShowBoard(const ScoreBoard& board) {
    bool changed = false;
    const auto show = [this, &changed](QWidget* control, bool visible) {
        if (control->isVisibleTo(this) != visible) {
            control->setVisible(visible);
            changed = true;
        }
    };
    for (int number = 1; number <= ScoreBoxCount; ++number) {
        show(CorrectSmileys.at(size_t(number - 1)), board.CorrectBoxVisible(number));
        show(WrongSmileys.at(size_t(number - 1)), board.WrongBoxVisible(number));
    }
    show(BevelSeparator, board.SeparatorVisible());
    TellBoard(board);
    return changed;
}

void TFormMain::TellBoard(const ScoreBoard& board) {
    // The smileys are found one by one; the line they stand on tells what the board shows at
    // once, for a screen reader's review of the window.
    int correct = 0;
    int wrong = 0;
    for (int number = 1; number <= ScoreBoxCount; ++number) {
        correct += int(board.CorrectBoxVisible(number));
        wrong += int(board.WrongBoxVisible(number));
    }
    BevelSeparator->setAccessibleName(
        QStringLiteral("Punktetafel: %1 richtig, %2 falsch").arg(correct).arg(wrong));
}

void TFormMain::BoardChanged(const ScoreBoard& board) {
    ShowBoard(board);
}

void TFormMain::AnswerJudged(AnswerVerdict verdict, const ScoreBoard& board) {
    if (ShowBoard(board)) {
        PaintOnScreenNow(*this);
    }
    NoticeSpoken->Tell(FromCp1252(VerdictWords.at(size_t(verdict))));
}

void TFormMain::ShowErrorBox(const std::string& caption, const std::string& text) {
    showErrorBox_(FromCp1252(caption), FromCp1252(text));
}

void TFormMain::DismissErrorBox() {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        box->reject();
    }
}
