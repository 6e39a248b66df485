// The options file: whatever the reader takes is saved so that it loads back with the same
// options.
#include "FuzzSupport.h"
#include "uParvela.Options.h"

#include <QDomDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    // The file is registered once per process under "Options", so every TOptionsImpl below reads
    // and saves this same path.
    static const QString file = RegisteredFuzzFile("Options", QStringLiteral("options.xml"));
    WriteFuzzFile(file, AData, ASize);
    QStringList names;
    QVariantList values;
    {
        std::unique_ptr<TOptionsImpl> options;
        try {
            // Construction reads the file just written; an Exception here means the reader refused
            // the input.
            options = std::make_unique<TOptionsImpl>();
        } catch (const Exception&) {
            return 0; // refused, and left as it is
        }
        QDomDocument document;
        QFile saved(file);
        // Save rewrites the file; its child elements then list the kept options, whose values are
        // taken from the live object before it is destroyed at the closing brace.
        options->Save();
        FuzzCheck(saved.open(QIODevice::ReadOnly), "the saved file opens");
        FuzzCheck(document.setContent(&saved), "the saved file is XML");
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            names << e.tagName();
            values << options->GetOption(e.tagName(), QStringLiteral("\x01none"));
        }
    }
    try {
        // A fresh object loads the saved file, and each recorded option must give the value read
        // before; an absent option gives the default on both sides.
        TOptionsImpl reread;
        for (qsizetype i = 0; i < names.size(); ++i)
            FuzzCheck(reread.GetOption(names[i], QStringLiteral("\x01none")) == values[i],
                      "an option reads back the same");
    } catch (const Exception&) {
        FuzzCheck(false, "the saved options load again");
    }
    return 0;
}
