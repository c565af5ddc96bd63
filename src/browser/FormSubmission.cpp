/*
 * Builds the request that a form submission makes. formSubmission resolves the action, picks the
 * charset with submissionEncoding and collects entries with entryList. Then it either puts the
 * entries in the URL's query (for anything but POST) or encodes them as the body according to the
 * enctype. entryList walks the whole document in tree order and keeps the controls whose form
 * owner is this form, so controls outside the form element but owned by it are included.
 * addEntries decides what each control adds, if anything.
 */
#include "browser/FormSubmission.h"

#include "browser/Charset.h"
#include "browser/ControlAncestry.h"
#include "browser/HtmlDocument.h"
#include "browser/HtmlElement.h"

#include <algorithm>

namespace browser {

namespace {

bool isButton(const HtmlElement& element)
{
    if (element.is(QLatin1String("button")))
        return true;
    if (!element.is(QLatin1String("input")))
        return false;
    const QString type = element.controlType();
    return type == QLatin1String("submit") || type == QLatin1String("image") || type == QLatin1String("reset")
        || type == QLatin1String("button");
}

void addEntries(std::vector<FormEntry>& entries, const HtmlElement& control, const HtmlElement* submitter,
                const QByteArray& encoding, ControlAncestry& ancestry)
{
    // A control inside a datalist or a disabled one adds nothing, even when it is the submitter.
    if (ancestry.isInsideDatalist(control) || ancestry.isDisabled(control))
        return;
    // A null submitter leaves out every button.
    if (isButton(control) && &control != submitter)
        return;
    const QString type = control.is(QLatin1String("input")) ? control.controlType() : QString();
    if ((type == QLatin1String("checkbox") || type == QLatin1String("radio")) && !control.isChecked())
        return;
    const QString name = control.name();
    // Checked before the name test, so an unnamed image still adds plain "x" and "y"; the click
    // point is always 0,0.
    if (type == QLatin1String("image")) {
        const QString prefix = name.isEmpty() ? QString() : name + QLatin1Char('.');
        entries.push_back({prefix + QLatin1Char('x'), QStringLiteral("0")});
        entries.push_back({prefix + QLatin1Char('y'), QStringLiteral("0")});
        return;
    }
    // Every other control needs a name to add anything.
    if (name.isEmpty())
        return;
    if (control.is(QLatin1String("select"))) {
        // Each selected option that is not disabled adds its own entry under the select's name.
        for (const HtmlElement* option : control.selectedOptions()) {
            if (!ancestry.isDisabled(*option))
                entries.push_back({name, option->value()});
        }
        return;
    }
    if (type == QLatin1String("file")) {
        entries.push_back({name, QString(), true});
        return;
    }
    // A hidden field named _charset_ in any case sends the submission encoding's name instead of
    // its own value.
    if (type == QLatin1String("hidden") && name.compare(QLatin1String("_charset_"), Qt::CaseInsensitive) == 0) {
        entries.push_back({name, QString::fromLatin1(encoding)});
        return;
    }
    // Remaining controls send their value, flagged as a password for type password and as entered
    // when a value was written into the field.
    entries.push_back({name, control.value(), false, type == QLatin1String("password"), control.hasEnteredValue()});
}

// The submitter's override of a form attribute (formaction for action, ...).
QString formAttribute(const HtmlElement& form, const HtmlElement* submitter, const char* name)
{
    const QByteArray overrideName = QByteArray("form") + name;
    const QLatin1String submitterAttribute(overrideName);
    // A submitter that carries the override wins even when its value is empty; an empty formaction
    // therefore targets the page itself.
    if (submitter && submitter->hasAttribute(submitterAttribute))
        return submitter->attribute(submitterAttribute);
    return form.attribute(QLatin1String(name));
}

QByteArray submissionEncoding(const HtmlElement& form)
{
    // Labels are separated by spaces; the first one that encodingForLabel recognises wins.
    const QStringList labels = form.attribute(QLatin1String("accept-charset")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QByteArray encoding;
    for (const QString& label : labels) {
        encoding = encodingForLabel(label.toLatin1());
        if (!encoding.isEmpty())
            break;
    }
    if (encoding.isEmpty())
        encoding = form.document().encoding();
    // UTF-16 cannot be put into a form body; browsers send UTF-8 instead.
    if (encoding.isEmpty() || encoding.startsWith("UTF-16"))
        encoding = Utf8Encoding;
    return encoding;
}

std::vector<FormEntry> entryList(const HtmlElement& form, const HtmlElement* submitter, const QByteArray& encoding)
{
    std::vector<FormEntry> entries;
    ControlAncestry ancestry;
    // Walks every element rather than the form's descendants, because ownership comes from
    // formOwner, not from nesting.
    for (const HtmlElement* element : form.document().elements()) {
        if (element->formOwner() != &form)
            continue;
        if (element->is(QLatin1String("input")) || element->is(QLatin1String("button"))
            || element->is(QLatin1String("select")) || element->is(QLatin1String("textarea")))
            addEntries(entries, *element, submitter, encoding, ancestry);
    }
    return entries;
}

}  // namespace

std::optional<PageRequest> formSubmission(const HtmlElement& form, const HtmlElement* submitter)
{
    const HtmlDocument& document = form.document();
    const QString action = formAttribute(form, submitter, "action").trimmed();
    QUrl target = action.isEmpty() ? document.url() : document.resolve(action);
    // An action that does not resolve to a valid URL yields no request at all.
    if (!target.isValid())
        return std::nullopt;

    const QByteArray encoding = submissionEncoding(form);
    const std::vector<FormEntry> entries = entryList(form, submitter, encoding);
    const QString method = formAttribute(form, submitter, "method").trimmed().toLower();
    const QString enctype = formAttribute(form, submitter, "enctype").trimmed().toLower();

    PageRequest request;
    request.referrer = document.url();
    // Only a non-empty password counts, so a login form with its password left blank is not
    // flagged.
    request.carriesPassword = std::any_of(entries.begin(), entries.end(),
                                          [](const FormEntry& entry) { return entry.isPassword && !entry.value.isEmpty(); });
    request.carriesEnteredText = std::any_of(entries.begin(), entries.end(), [](const FormEntry& entry) { return entry.isEntered; });
    // Any method other than post, empty or unknown included, goes as GET with the entries as the
    // whole query.
    if (method != QLatin1String("post")) {
        // The urlencoded bytes are ASCII, so fromLatin1 keeps them as they are, and StrictMode
        // takes them as already encoded.
        target.setQuery(QString::fromLatin1(urlEncodedFormData(entries, encoding)), QUrl::StrictMode);
        request.url = target;
        return request;
    }
    request.url = target;
    request.method = QByteArrayLiteral("POST");
    if (enctype == QLatin1String("multipart/form-data")) {
        EncodedForm multipart = multipartFormData(entries, encoding);
        request.body = std::move(multipart.body);
        request.contentType = std::move(multipart.contentType);
    } else if (enctype == QLatin1String("text/plain")) {
        request.body = plainTextFormData(entries, encoding);
        request.contentType = QByteArrayLiteral("text/plain");
    } else {
        request.body = urlEncodedFormData(entries, encoding);
        request.contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
    }
    return request;
}

}  // namespace browser
