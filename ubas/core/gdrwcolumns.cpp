#include "gdrwcolumns.h"

using platform::db::DataSet;
using platform::db::FieldDef;

namespace {

// Most often the name is the very string it was found by the last time.
bool sameName(const QString &kept, const QString &name)
{
    return kept.size() == name.size() && (kept.constData() == name.constData() || kept == name);
}

}  // namespace

int GDRWColumns::Find(const DataSet &ds, const QString &name, int number)
{
    const QList<FieldDef> &fields = ds.fields();
    if (fields.constData() != m_fields.constData() || fields.size() != m_fields.size()) {
        m_fields = fields;
        m_entries.clear();
    }
    const bool keep = number >= 0 && number < kKept;
    const size_t at = static_cast<size_t>(number);
    if (keep && at < m_entries.size() && m_entries[at].column >= 0 && sameName(m_entries[at].name, name))
        return m_entries[at].column;
    const int column = ds.fieldIndex(name);
    if (keep && column >= 0) {
        if (m_entries.size() <= at)
            m_entries.resize(at + 1);
        m_entries[at] = Entry{name, column};
    }
    return column;
}
