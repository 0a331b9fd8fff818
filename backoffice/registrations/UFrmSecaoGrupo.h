#pragma once

#include "UFrmCadastro.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace Kordane {

class DatasetDaJanela;
class ModeloDataset;

// "Cadastro de Seção e Grupos": the sections on the registration frame and, below
// them, the groups of the shown section and the subgroups of the current group.
class TFrmSecaoGrupo : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmSecaoGrupo(TDmDados& dm, QWidget* parent = nullptr);
    ~TFrmSecaoGrupo() override;

    void BtnNovoClick() override;
    void BtnAlterarClick() override;
    void BtnCancelarClick() override;
    void BtnGravarClick() override;
    void BtnExcluirClick() override;
    // Shows the section whose code is in edtCod, then its groups and subgroups.
    void BtnFiltroClick();
    void FiltroClick() override { BtnFiltroClick(); }

    void BuscaGrupo();
    void BuscaSubGrupo();
    void Habilita_Grupos();
    void Desabilita_Grupos();
    void BtnGravaGrupoClick();
    void BtnExcluiGrupoClick();
    void Button1Click();
    void Button2Click();
    void DBGrid1CellClick();
    void DBGrid1DblClick();
    void DBGrid2DblClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTabWidget* PG = nullptr;
    QWidget* TabSheet1 = nullptr;
    QLabel* StatusGrupos = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* EdtNomeGrupo = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* EdtNomeSubGrupo = nullptr;
    QPushButton* BtnGravaGrupo = nullptr;
    QPushButton* BtnExcluiGrupo = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    DatasetDaJanela* QGrupo = nullptr;
    DatasetDaJanela* QSub = nullptr;

    bool alteraGrupo() const { return alteraGrupo_; }
    bool alteraSubGrupo() const { return alteraSubGrupo_; }

protected:
    std::unique_ptr<TFrmConsulta> CriaConsulta() override;
    void done(int r) override;

private:
    // After a reload the first row is current, in the query and in its grid.
    void MostraGrade(QTableView* grade, ModeloDataset* modelo);
    void FechaGrades();
    // The products that use the group (subgroup 0: any) forbid its delete.
    bool GrupoEmUso(int secao, int grupo, int subgrupo, const QString& mensagem);

    ModeloDataset* modeloGrupo_ = nullptr;
    ModeloDataset* modeloSub_ = nullptr;
    bool alteraGrupo_ = false;
    bool alteraSubGrupo_ = false;
    // The row the double click chose for the rename.
    int grupoSec_ = 0, grupoCod_ = 0;
    int subSec_ = 0, subGrupo_ = 0, subCod_ = 0;
    bool carregando_ = false;
};

} // namespace Kordane
