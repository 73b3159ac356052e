#pragma once
// A temporary program folder holding copies of small templates, the legends of the
// template in force, and the editor's values read from a template.
#include "MainTestSupport.h"

#include "core/XmlNode.h"
#include "templates/TemplateFields.h"

#include <grid/QV_Grid.h>
#include <ui/ScriptedResponder.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

using Edits = std::vector<std::pair<QByteArray, QByteArray>>;

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes templates/<name>.tpl: the fixture small.tpl with each edit's first text
    // replaced by its second (each must occur); makes its legends the program's.
    QString writeTemplate(const Edits& edits = {}, const QString& name = "Small");
    QByteArray bytes(const QString& file) const { return home_.read(file); }

    // Reads file as the editor does, into fields_, grid_ and tree_.
    bool load(const QString& file, QString* error = nullptr);
    // Saves fields_ and grid_ into tree_ and file.
    bool save(const QString& file, QString* error = nullptr);
    // The saved file's root.
    static stratik::XmlNode root(const QString& file);

    TestProgramFolder home_;
    ui::ScriptedResponder responder_;
    stratik::TemplateFields fields_;
    std::unique_ptr<QV_Grid> grid_;
    stratik::XmlNode tree_;
};

// Makes the template at file the one in force: its legends fill the legend arrays.
void applyLegends(const QString& file);
