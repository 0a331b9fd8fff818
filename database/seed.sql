-- Rows a new rovirozur database holds, loaded once after schema.sql on an
-- empty database. Users are not seeded: the first administrator is created
-- at installation with a password given there.

-- Payment methods 1 to 4 have fixed behaviour at the point of sale:
-- 1 cash, 2 credit due the next day, 3 due in fourteen days, 4 due on a
-- chosen date. Codes 2 and 4 lower the client's available credit.
INSERT INTO formas_pagamento (CODIGO, DESCRICAO, t_cartao, t_venda, DESCONTAR_CLI) VALUES
  (1, 'DINHEIRO', 0, 0, 0),
  (2, 'CREDIARIO', 0, 0, 1),
  (3, 'PRAZO 14 DIAS', 0, 0, 0),
  (4, 'PRAZO DATA', 0, 0, 1);

-- The settings window only updates row 1.
INSERT INTO impressora (id, TamanhoImpressao, NomeImpressora, status, codigo) VALUES
  (1, 80, NULL, NULL, NULL);

-- The company record, edited later in the company window.
INSERT INTO empresa (COD_EMP, RAZAO_EMP, FANTASIA_EMP) VALUES
  (1, 'MINHA EMPRESA', 'MINHA EMPRESA');

-- Seller 1 is stored for users without a seller of their own.
INSERT INTO vendedor (COD_VEND, NOME_VEND, ATIVO_VEND, COMISSAO_VEND) VALUES
  (1, 'VENDEDOR PADRAO', 'S', 0);

-- Client class 1 and client 1, the walk-in customer the point of sale
-- offers when no client is chosen.
INSERT INTO classif_cliente (COD_CLA, NOME_CLA) VALUES
  (1, 'PADRAO');

INSERT INTO cliente (COD_CLI, NOME_CLI, COD_CLA, LIMITE_CLI, ATIVO_CLI, DATACADASTRO_CLI,
  IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, pessoa, LIMITE_DISPONIVEL, BLOQUEADO_CLI) VALUES
  (1, 'CONSUMIDOR FINAL', 1, 0, 'S', CURRENT_DATE, 'N', 'N', 0, 0, 'N');

-- Brand, section and unit 1: the codes that empty fields are saved as.
INSERT INTO marcas (CODIGO, DESCRICAO) VALUES
  (1, 'GERAL');

INSERT INTO secao (COD_SEC, NOME_SEC) VALUES
  (1, 'GERAL');

INSERT INTO unidade_medida (CODIGO, DESCRICAO) VALUES
  (1, 'UN');
