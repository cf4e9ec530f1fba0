// The statements of the job's data module over the demo order, with the
// fields that its report datasets show, in alias order.
#pragma once

#include <string>
#include <vector>

namespace orv::test {

// Header query for one order: every column of the order table T1, then the customer's columns
// renamed with a CLIENTE prefix. The LEFT JOIN matches on EMPRESA, CLIENTE and OBRA together, so
// an order with no matching customer row still yields its row, with the CLIENTE columns null. The
// three named parameters :EMPRESA, :PROVEEDOR and :PEDIDO pick the order; the detail query takes
// the same three, so header and lines describe one order.
inline constexpr const char* kPedidoSql =
    "SELECT T1.*,\nT2.NOMBRE AS CLIENTENOMBRE, T2.RAZONSOCIAL AS CLIENTERAZONSOCIAL,\n"
    "T2.SIGLA AS CLIENTESIGLA, T2.DOMICILIO AS CLIENTEDOMICILIO,\n"
    "T2.NUMERO AS CLIENTENUMERO, T2.ESCALERA AS CLIENTEESCALERA,\n"
    "T2.PISO AS CLIENTEPISO, T2.PUERTA AS CLIENTEPUERTA, T2.MANO AS CLIENTEMANO,\n"
    "T2.CODIGOPOSTAL AS CLIENTECODIGOPOSTAL, T2.POBLACION AS CLIENTEPOBLACION,\n"
    "T2.PROVINCIA AS CLIENTEPROVINCIA, T2.PAIS AS CLIENTEPAIS, T2.NIF AS CLIENTENIF\n"
    "FROM APKPEDIDOS T1\n"
    "LEFT JOIN CLIENTES T2 ON T1.EMPRESA = T2.EMPRESA AND T1.CLIENTE = T2.CLIENTE AND T1.OBRA = T2.OBRA  \n"
    "WHERE T1.EMPRESA = :EMPRESA AND\nT1.PROVEEDOR = :PROVEEDOR  AND T1. PEDIDO = :PEDIDO";

// Line query for the same order: every column of the line table plus DESCRIPCION from the article
// table. It is joined on EMPRESA and ARTICULO only, and LEFT, so a line whose article is missing
// still appears with a null DESCRIPCION.
inline constexpr const char* kPedidoDetalleSql =
    "SELECT T1.* , T2.DESCRIPCION\nFROM APKPEDIDODETALLE T1\n"
    "LEFT JOIN ARTICULOS T2 ON T1.EMPRESA = T2.EMPRESA AND T1.ARTICULO = T2.ARTICULO\n"
    "WHERE T1.EMPRESA = :EMPRESA AND \nT1.PROVEEDOR = :PROVEEDOR  AND \nT1.PEDIDO = :PEDIDO";

// Company row, selected by :EMPRESA alone; it takes no supplier or order parameter, unlike the two
// queries above.
inline constexpr const char* kEmpresaSql = "SELECT * FROM SISTEMAEMPRESAS WHERE EMPRESA = :EMPRESA";

// The 32 header fields: 18 from the order table's T1.*, then the 14 CLIENTE aliases in the same
// order as the SELECT list of kPedidoSql. A field added to the query's alias list must be added
// here at the matching position. As an inline variable, it is one object shared by every test file
// that includes this header.
inline const std::vector<std::string> kCabeceraFields = {"EMPRESA",
                                                         "PEDIDO",
                                                         "PROVEEDOR",
                                                         "FECHA",
                                                         "HORA",
                                                         "CLIENTE",
                                                         "OBRA",
                                                         "OBSERVACIONES",
                                                         "FECHAHORALTA",
                                                         "FECHAHORMODIFICACION",
                                                         "ESTADO",
                                                         "ESTADOSITUACION",
                                                         "USUARIOALTA",
                                                         "USUARIOFECHAALTA",
                                                         "USUARIOHORAALTA",
                                                         "USUARIOMODIFICACION",
                                                         "USUARIOFECHAMODIFICACION",
                                                         "USUARIOHORAMODIFICACION",
                                                         "CLIENTENOMBRE",
                                                         "CLIENTERAZONSOCIAL",
                                                         "CLIENTESIGLA",
                                                         "CLIENTEDOMICILIO",
                                                         "CLIENTENUMERO",
                                                         "CLIENTEESCALERA",
                                                         "CLIENTEPISO",
                                                         "CLIENTEPUERTA",
                                                         "CLIENTEMANO",
                                                         "CLIENTECODIGOPOSTAL",
                                                         "CLIENTEPOBLACION",
                                                         "CLIENTEPROVINCIA",
                                                         "CLIENTEPAIS",
                                                         "CLIENTENIF"};

// The 34 line fields: 33 from T1.*, then DESCRIPCION last, as the join appends it after T1.*. The
// order is not alphabetical or grouped by meaning (DESCUENTO4 and DESCUENTO5 follow
// FECHAHORMODIFICACION), so keep each name at its listed position rather than sorting.
inline const std::vector<std::string> kDetalleFields = {"EMPRESA",         "PEDIDO",         "PROVEEDOR",
                                                        "LINEA",           "ARTICULO",       "UNIDADES",
                                                        "NUMEROMULTIPLOS", "MULTIPLO1",      "MULTIPLO2",
                                                        "MULTIPLO3",       "CANTIDAD",       "PRECIO",
                                                        "DESCUENTO1",      "DESCUENTO2",     "DESCUENTO3",
                                                        "IMPORTE",         "OBSERVACIONES",  "TALLA",
                                                        "COLOR",           "FECHAHORALTA",   "FECHAHORMODIFICACION",
                                                        "DESCUENTO4",      "DESCUENTO5",     "PORCIVA",
                                                        "CUOTAIVA",        "PORCRECARGO",    "CUOTARECARGO",
                                                        "PORCRETENCION",   "CUOTARETENCION", "BASEIMPONIBLE",
                                                        "IMPORTEBRUTO",    "FORMATO",        "ESTADO",
                                                        "DESCRIPCION"};

} // namespace orv::test
