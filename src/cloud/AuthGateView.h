#pragma once

#include "LegalDoc.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AuthManager;
class GateSubmitButton;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;

// The card through which a photographer creates an account or logs in. It
// lies over the whole of its parent and follows the parent's size, takes every
// click and keeps Tab inside itself, so nothing underneath can be used.
//
// Wiring: the main window creates a fresh gate while the account state is
// needsAuth and deletes it once somebody is signed in:
//
//   auto *gate = new AuthGateView(authManager, windowContent);
//   gate->show();
//
// The gate holds only what is typed; every operation goes through the
// AuthManager, and its busy flag and both messages are shown as they change.
class AuthGateView : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { signUp, logIn };

    // Everything the form holds, for the validity rule.
    struct Form
    {
        Mode mode = Mode::signUp;
        QString firstName;
        QString lastName;
        QString email;
        QString company;
        QString password;
        bool agreedToTerms = false;
    };

    // "Create account", "Log in".
    static QString modeLabel(Mode mode);
    // An e-mail with "@" and a password of at least 6 characters; when creating
    // an account also a first and a last name that are not only blanks, and the
    // terms ticked. The company is optional.
    static bool isValid(const Form &form);

    static constexpr int contentWidth = 420;
    static constexpr int cardPadding = 28;
    static constexpr int cardWidth = contentWidth + 2 * cardPadding;
    static constexpr int rowSpacing = 16;
    static constexpr qreal cardRadius = 20;

    AuthGateView(AuthManager &auth, QWidget *parent);

    Mode mode() const { return m_mode; }
    // Switches the form; a real change clears the account's messages.
    void setMode(Mode mode);
    Form form() const;
    bool isValid() const { return isValid(form()); }

    // Sends the form: log in, or create the account. Entered texts and the
    // mode stay as they are; the outcome shows through the AuthManager.
    void submit();
    // "Forgot password?": a reset mail for the e-mail as typed.
    void forgotPassword();
    // Opens the sheet of one legal document over the gate's window.
    void showLegal(LegalDoc doc);
    std::optional<LegalDoc> showingLegal() const { return m_showingLegal; }
    QDialog *legalSheet() const { return m_legalSheet; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void buildCard();
    void applyColours();
    int statusLinesHeight() const;
    void showMode();
    void showMessages();
    void updateSubmit();
    void placeCard();
    void relayout();
    void submitIfEnabled();
    QLineEdit *textField(const QString &placeholder, const QString &name);

    AuthManager &m_auth;
    Mode m_mode = Mode::signUp;
    std::optional<LegalDoc> m_showingLegal;
    QPointer<QDialog> m_legalSheet;
    bool m_focusPlaced = false;

    QWidget *m_cardBackground = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_picker = nullptr;
    QAbstractButton *m_signUpSegment = nullptr;
    QAbstractButton *m_logInSegment = nullptr;
    QWidget *m_nameRow = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_company = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QWidget *m_forgotRow = nullptr;
    QWidget *m_termsBlock = nullptr;
    QCheckBox *m_agreedToTerms = nullptr;
    QWidget *m_errorLine = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_infoLine = nullptr;
    QLabel *m_infoText = nullptr;
    GateSubmitButton *m_submit = nullptr;
    QLabel *m_caption = nullptr;
};
