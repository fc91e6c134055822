#include "trel/Database.h"

#include <algorithm>
#include <typeinfo>

namespace trel {

std::shared_ptr<RBDbObject> IqDatabase::GetObject(const GUID& id, int) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<RBDbObject>> IqDatabase::GetObjects(const QString& className) const {
    auto it = m_byClass.find(className);
    return it == m_byClass.end() ? std::vector<std::shared_ptr<RBDbObject>>() : it->second;
}

bool IqDatabase::AddObject(std::shared_ptr<RBDbObject> object) {
    if (!object || vorm::GuidUtils::IsNull(object->GetGUID())) return false;
    // One lookup: a large model adds hundreds of thousands of objects.
    if (!m_byId.try_emplace(object->GetGUID(), object).second) return false;
    // A model has a few classes, its objects interleaved: each class's list is found by its type
    // among those seen, so a class's name is made and looked up once, not per object.
    const std::type_info& type = typeid(*object);
    std::vector<std::shared_ptr<RBDbObject>>* list = nullptr;
    for (const auto& [seen, itsList] : m_listsByType)
        if (*seen == type) {
            list = itsList;
            break;
        }
    if (!list) {
        list = &m_byClass[object->ClassName()];
        m_listsByType.emplace_back(&type, list);
    }
    list->push_back(std::move(object));
    return true;
}

bool IqDatabase::RemoveObject(const GUID& id) {
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return false;
    auto& list = m_byClass[it->second->ClassName()];
    list.erase(std::remove(list.begin(), list.end(), it->second), list.end());
    m_byId.erase(it);
    return true;
}

void IqDatabase::Reserve(size_t objects) { m_byId.reserve(objects); }

void IqDatabase::Clear() {
    m_byId.clear();
    m_byClass.clear();
    m_listsByType.clear();
}

void IqDatabase::Swap(IqDatabase& other) {
    m_byId.swap(other.m_byId);
    m_byClass.swap(other.m_byClass);
    // The lists live in the map's nodes, which move with it.
    m_listsByType.swap(other.m_listsByType);
}

IqSys* IqSys::getSys() {
    static IqSys* s_sys = [] {
        auto* sys = new IqSys;  // lives for the process; services may be asked for during exit
        sys->registerService(QString::fromLatin1(DatabaseServiceId()), GetDatabase());
        return sys;
    }();
    return s_sys;
}

IqDatabase* IqSys::GetDatabase() {
    static IqDatabase* s_db = new IqDatabase;
    return s_db;
}

RBObject* IqSys::queryService(const QString& iid) const {
    auto it = m_services.find(iid);
    return it == m_services.end() ? nullptr : it->second;
}

void IqSys::registerService(const QString& iid, RBObject* service) {
    if (service)
        m_services[iid] = service;
    else
        m_services.erase(iid);
}

}  // namespace trel
