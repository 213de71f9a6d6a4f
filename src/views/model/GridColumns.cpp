/*
 * Holds the fixed descriptions of the table view's columns and the card view's rows, and finds one
 * of them by model column or by name. Each list is a static local, built at its first use and
 * constant from then on, so pointers that FindColumn returns into it stay valid while the program
 * runs.
 */
#include "GridColumns.h"

namespace {

constexpr int kImage = ItemTableModel::kImageColumn;

int col(ItemField field)
{
    return int(field);
}

} // namespace

const std::vector<GridColumnSpec> &TableViewColumns()
{
    // An entry reads name, model column, caption, width, minimum width, options. The widths are
    // both plain ints, so the compiler would not notice them swapped. Where they are equal, as
    // with LastUsed at 110, the designed width is also the lowest. Only Group and Notes are
    // Editable, here and among the card rows.
    static const std::vector<GridColumnSpec> columns = {
        {"cxGrid1DBTableView1ID", col(ItemField::ID), "ID", 60, 20, HiddenByDefault | NotInChooser | FitsContent},
        {"cxGrid1DBTableView1TheImage", kImage, "", 31, 20, NoFiltering | NotGroupable | NoCaptionShown | NotInChooser},
        {"cxGrid1DBTableView1ContentType", col(ItemField::ContentType), "*", 31, 20,
         HiddenByDefault | NoFiltering | NoCaptionShown},
        {"cxGrid1DBTableView1Caption", col(ItemField::Caption), "Caption", 180, 20, 0},
        {"cxGrid1DBTableView1LastUsed", col(ItemField::LastUsed), "Last Used", 110, 110, FitsContent},
        {"cxGrid1DBTableView1ApplicationName", col(ItemField::ApplicationName), "Application Name", 104, 20, 0},
        {"cxGrid1DBTableView1CopiedFrom", col(ItemField::CopiedFrom), "Copied From", 108, 20, 0},
        {"cxGrid1DBTableView1Protected", col(ItemField::Protected), "Protected", 60, 20, Centred | NoFiltering},
        {"cxGrid1DBTableView1Group", col(ItemField::Group), "Group", 76, 20, Editable},
        {"cxGrid1DBTableView1ItemSize", col(ItemField::ItemSize), "Size (KB)", 55, 20, NotGroupable | FitsContent},
        {"cxGrid1DBTableView1WithReminder", col(ItemField::WithReminder), "Reminder", 68, 68, FixedWidth},
        {"cxGrid1DBTableView1ReminderDate", col(ItemField::ReminderDate), "ReminderDate", 110, 20,
         HiddenByDefault | NotInChooser | FitsContent},
        {"cxGrid1DBTableView1Favorite", col(ItemField::Favorite), "Favorite", 60, 20, 0},
        {"cxGrid1DBTableView1TimesUsed", col(ItemField::TimesUsed), "Times Copied", 94, 94, NotGroupable | FitsContent},
        {"cxGrid1DBTableView1Notes", col(ItemField::Notes), "Notes", 200, 20, Editable},
    };
    return columns;
}

const std::vector<GridColumnSpec> &CardViewRows()
{
    // The order decides the layers, as BeginsLayer marks only where one starts: TheImage to
    // ItemSize form one, Caption to Notes the next. WithReminder, ReminderDate and TimesUsed have
    // no row here, so looking them up in this list gives null.
    static const std::vector<GridColumnSpec> rows = {
        {"cxGrid1DBCardView1ID", col(ItemField::ID), "ID", 0, 0, HiddenByDefault},
        {"cxGrid1DBCardView1ContentType", col(ItemField::ContentType), "ContentType", 0, 0, HiddenByDefault},
        {"cxGrid1DBCardView1TheImage", kImage, "", 0, 0, NoCaptionShown | BeginsLayer | TwoLinesHigh},
        {"cxGrid1DBCardView1Favorite", col(ItemField::Favorite), "Favorite", 115, 0, 0},
        {"cxGrid1DBCardView1Protected", col(ItemField::Protected), "Protected", 0, 0, 0},
        {"cxGrid1DBCardView1ItemSize", col(ItemField::ItemSize), "Size (KB)", 0, 0, Centred},
        {"cxGrid1DBCardView1Caption", col(ItemField::Caption), "Caption", 0, 0, BeginsLayer},
        {"cxGrid1DBCardView1CopiedFrom", col(ItemField::CopiedFrom), "From", 0, 0, 0},
        {"cxGrid1DBCardView1ApplicationName", col(ItemField::ApplicationName), "Appl'", 0, 0, 0},
        {"cxGrid1DBCardView1LastUsed", col(ItemField::LastUsed), "When", 0, 0, 0},
        {"cxGrid1DBCardView1Group", col(ItemField::Group), "Group", 0, 0, Editable},
        {"cxGrid1DBCardView1Notes", col(ItemField::Notes), "Notes", 0, 0, Editable},
    };
    return rows;
}

// The pointer leads into the vector passed in, so a caller with a list of its own has to keep that
// list alive and unchanged.
const GridColumnSpec *FindColumn(const std::vector<GridColumnSpec> &columns, int modelColumn)
{
    for (const GridColumnSpec &spec : columns) {
        if (spec.modelColumn == modelColumn)
            return &spec;
    }
    return nullptr;
}

const GridColumnSpec *FindColumn(const std::vector<GridColumnSpec> &columns, const QString &name)
{
    for (const GridColumnSpec &spec : columns) {
        // The whole name has to match, case included.
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}
