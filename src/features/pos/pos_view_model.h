#pragma once

#include "core/state/holder.h"

#include <QObject>
#include <QVariantList>

namespace orv {

class Container;
struct Product;

// The selling screen: the catalogue grid filtered by category and search, a barcode reader
// typing into the search field, the stock warning and the cart bar.
class PosViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool allowed READ allowed NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(int category READ category WRITE setCategory NOTIFY changed) // -1: all
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
    Q_PROPERTY(QVariantList products READ products NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool cartVisible READ cartVisible NOTIFY changed)
    Q_PROPERTY(QString itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(QString itemsLabel READ itemsLabel NOTIFY changed)
    Q_PROPERTY(QString cartTotal READ cartTotal NOTIFY changed)
public:
    explicit PosViewModel(QObject* parent = nullptr);

    bool allowed() const;
    QString search() const { return m_search; }
    void setSearch(const QString& text);
    int category() const { return m_category; }
    void setCategory(int id);
    QVariantList categories() const;
    QVariantList products() const;
    bool loading() const;
    QString error() const;
    bool cartVisible() const;
    QString itemCount() const;
    QString itemsLabel() const;
    QString cartTotal() const;

    // One unit into the cart, with the stock warning.
    Q_INVOKABLE void add(qint64 productId);
    // Enter in the search field (a barcode reader ends with it): adds the product the text names
    // and empties the field; otherwise the text stays as a search.
    Q_INVOKABLE void submitted(const QString& text);
    Q_INVOKABLE void retry();
    // Continuous scanning with the camera; a toast counts what it added once it closes.
    Q_INVOKABLE void scan();

signals:
    void changed();
    void toast(const QString& text);

private:
    QList<Product> catalogue() const;
    void addProduct(const Product& product);

    Container& m_container;
    Watch m_products;
    Watch m_lookups;
    QString m_search;
    int m_category = -1;
};

} // namespace orv
